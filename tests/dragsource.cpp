// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A drag source of another program, for the Wayland end-to-end runs: a small
// window that, when a mouse button is pressed on it, drags the address it was
// given as text/uri-list (offering to copy it), as a file manager does, and
// then says how the drag ended ("copied" when the target took it, "refused"
// when it did not) and ends. It runs as a Wayland client of its own, so the
// drag goes through the compositor's data device.
//
//   dragsource ADDRESS
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{

class Source : public QWidget
{
public:
    explicit Source(QByteArray address) : address_(std::move(address))
    {
        setWindowTitle(QStringLiteral("drag source"));
        setFixedSize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (dragged_ || event->button() != Qt::LeftButton) {
            return;
        }
        dragged_ = true;
        auto* offer = new QMimeData;
        offer->setData(QStringLiteral("text/uri-list"), address_ + "\r\n");
        auto* drag = new QDrag(this);
        drag->setMimeData(offer);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::puts(done == Qt::CopyAction ? "copied" : "refused");
        std::fflush(stdout);
        // Ends at once, as the run waits for it: a return through Qt's
        // teardown right after a drag can stall, and the compositor removes
        // the window with the connection anyway.
        std::_Exit(0);
    }

private:
    QByteArray address_;
    bool dragged_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: dragsource ADDRESS\n", stderr);
        return 2;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("kelmora-test-drag-source"));
    Source source{QByteArray(argv[1])};
    source.show();
    return QApplication::exec();
}
