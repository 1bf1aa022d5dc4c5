// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A drag source of another program, for the Wayland end-to-end runs: a small
// window that, when a mouse button is pressed on it, drags the address it was
// given as text/uri-list (offering to copy it), as a file manager does, and
// then says how the drag ended ("copied" when the target took it, "refused"
// when it did not) and runs on until it is ended. On its errors it says that
// the drag began ("drag: begun"), for a run to know the press met the window,
// and each answer of the window under the pointer ("answer: copy" or
// "answer: none"). As a Wayland client
// the drag goes through the compositor's data device, as an X client through
// XDND.
//
//   dragsource ADDRESS
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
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
        std::fputs("drag: begun\n", stderr);
        std::fflush(stderr);
        auto* offer = new QMimeData;
        offer->setData(QStringLiteral("text/uri-list"), address_ + "\r\n");
        auto* drag = new QDrag(this);
        drag->setMimeData(offer);
        // Each answer of the window under the pointer, for a run to wait on
        // before it drops.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            std::fputs(action == Qt::CopyAction ? "answer: copy\n" : "answer: none\n", stderr);
            std::fflush(stderr);
        });
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::puts(done == Qt::CopyAction ? "copied" : "refused");
        std::fflush(stdout);
        // Runs on until the run ends it: under XDND the target fetches the
        // dropped data from here after the drop.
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
