// The desktop services as the program uses them: Qt's message boxes and file
// dialog, and a per-user lock file.
#pragma once

#include "platform.h"
#include "singleinstance.h"

#include <QPointer>

#include <memory>

class QFileDialog;
class QWidget;

class QtPlatform : public Platform
{
public:
    explicit QtPlatform(const QString& lockPath = SingleInstance::defaultLockPath());
    ~QtPlatform() override;

    // Message boxes and the dialog are centred on this window once it is shown.
    void setWindow(QWidget* window) { window_ = window; }

    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    bool anotherCopyRunning() override;
    QString executableDirectory() const override;
    void prepareOpenDialog(const QString& title, const QString& filterDescription,
                           const QString& filterPattern, const QString& directory) override;
    std::optional<QString> chooseFile() override;

private:
    QWidget* parentForModal() const;

    SingleInstance instance_;
    QPointer<QWidget> window_;
    std::unique_ptr<QFileDialog> dialog_;
};
