// The desktop services as the program uses them: the real message box and open
// dialog, answered from inside their modal loops. The single-copy guard has
// tests of its own.
#include "qtplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

Q_DECLARE_METATYPE(MessageIcon)

namespace
{

// Runs answer on the modal widget of type T as soon as it is open.
template <typename T> void whenOpen(std::function<void(T*)> answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(10);
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString lockPath() const { return dir_.filePath(QStringLiteral("kelmora.lock")); }

private slots:
    void messageBoxHasOkOnly_data()
    {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::newRow("no icon") << MessageIcon::None << QMessageBox::NoIcon;
        QTest::newRow("information") << MessageIcon::Information << QMessageBox::Information;
    }
    void messageBoxHasOkOnly()
    {
        QFETCH(MessageIcon, icon);
        QFETCH(QMessageBox::Icon, shown);
        QtPlatform platform(lockPath());
        QString title, text;
        QMessageBox::Icon seenIcon{};
        qsizetype buttons = 0;
        whenOpen<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            seenIcon = box->icon();
            buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });
        platform.showMessage(QStringLiteral("程序已经运行！"), QStringLiteral("凸 -_- 凸"), icon);
        QCOMPARE(title, QStringLiteral("凸 -_- 凸"));
        QCOMPARE(text, QStringLiteral("程序已经运行！"));
        QCOMPARE(seenIcon, shown);
        QCOMPARE(buttons, 1);
    }

    void openDialog()
    {
        const QString chosen = dir_.filePath(QStringLiteral("game.cfg"));
        QVERIFY(QFile(chosen).open(QIODevice::WriteOnly));
        QtPlatform platform(lockPath());
        platform.prepareOpenDialog(QStringLiteral("选择要打开的cfg文件！"),
                                   QStringLiteral("cfg文件(*.cfg)"), QStringLiteral("*.cfg"),
                                   dir_.path());
        QStringList filters;
        QString title, directory;
        whenOpen<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            dialog->reject();
        });
        QCOMPARE(platform.chooseFile(), std::nullopt);
        QCOMPARE(title, QStringLiteral("选择要打开的cfg文件！"));
        QCOMPARE(filters, QStringList{QStringLiteral("cfg文件(*.cfg)")});
        QCOMPARE(directory, QDir(dir_.path()).absolutePath());

        whenOpen<QFileDialog>([&](QFileDialog* dialog) {
            // as a user types the name into the dialog
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(chosen);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
        });
        QCOMPARE(platform.chooseFile(), std::optional(chosen));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
