#include "qtplatform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QMessageBox>

QtPlatform::QtPlatform(const QString& lockPath) : instance_(lockPath) {}

QtPlatform::~QtPlatform() = default;

QWidget* QtPlatform::parentForModal() const
{
    return window_ && window_->isVisible() ? window_.data() : nullptr;
}

void QtPlatform::showMessage(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information
                                                     : QMessageBox::NoIcon,
                    title, text, QMessageBox::Ok, parentForModal());
    box.exec();
}

bool QtPlatform::anotherCopyRunning()
{
    return !instance_.acquire();
}

QString QtPlatform::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

// The description already shows its pattern in brackets, which is where the
// dialog takes the pattern from.
void QtPlatform::prepareOpenDialog(const QString& title, const QString& filterDescription,
                                   const QString& /*filterPattern*/, const QString& directory)
{
    // One dialog for the whole run, so that it remembers where it was.
    dialog_ = std::make_unique<QFileDialog>(nullptr, title, directory);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setNameFilter(filterDescription);
}

std::optional<QString> QtPlatform::chooseFile()
{
    if (!dialog_) {
        return std::nullopt;
    }
    if (QWidget* parent = parentForModal()) {
        dialog_->move(parent->geometry().center() - dialog_->rect().center());
    }
    const bool accepted = dialog_->exec() == QDialog::Accepted;
    // A file name typed quickly can leave the name completer's popup open: it
    // is a window of its own, which hiding the dialog does not close, and it
    // would go on taking the keyboard from the main window.
    for (const QCompleter* completer : dialog_->findChildren<QCompleter*>()) {
        completer->popup()->hide();
    }
    if (!accepted) {
        return std::nullopt;
    }
    return dialog_->selectedFiles().value(0);
}
