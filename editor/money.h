// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Money, the program's only window.
//
// The names of the form and of the window's members (JJJ, Text1, Check2,
// Command1, SS, Label1, Timer1, CfgPath, CfgBytes) are this program's own
// vocabulary, kept from its first version.
//
// The window owns all state: the path of the open settings file (CfgPath:
// the file read and written, which is the chosen one or the copy Windows
// keeps of it for old programs), the whole file as read (CfgBytes), and the controls declared in
// money.ui. The settings library knows where each field lies and how its bytes become the text or
// state of a control and back; it reaches the controls through the FieldControls interface that
// this window implements. Everything the desktop does for the window — message boxes, the open
// dialog, the single-copy test — goes through Platform, so every handler runs the same under tests
// with scripted answers. The program ends during start-up only, through StartUp's result.
//
// Handlers, one operation each, run to their end on the UI thread:
//   StartUp            makes the window once the caution has been confirmed,
//                      asks for the first file and returns the window to be
//                      shown
//   OpenSettingsFile   Command1 (or Ctrl+O); the file StartUp asks for and a
//                      file dropped anywhere on the window (from the event
//                      loop once the drop has been answered) take the same
//                      path after the dialog
//   SaveSettingsFile   Command2 (or Ctrl+S)
//   WarnIfChecked      every state change of Check4 and Check5
//   RestoreNotice      the tick of Timer1, 3 s after a save
#pragma once

#include "fieldtable.h"
#include "platform.h"
#include "settingsfile.h"

#include <QTimer>
#include <QWidget>

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Ui
{
class Money;
}
class NumberBox;
class SwitchBox;

class Money : public QWidget, private kelmora::settings::FieldControls
{
    Q_OBJECT

public:
    explicit Money(Platform& platform, QWidget* parent = nullptr);
    ~Money() override;

    // The caution, the single-copy test, then the window is made and the
    // first file opened into it while it is hidden. The window to show, or
    // null when the program is to end there (main() then returns).
    static std::unique_ptr<Money> StartUp(Platform& platform);
    void showCentred();

    const QString& cfgPath() const { return CfgPath; }
    std::span<const std::uint8_t> cfgBytes() const { return byteSpan(CfgBytes); }
    QTimer& timer() { return Timer1; }

    void OpenSettingsFile();
    void SaveSettingsFile();

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether the file was taken; a refusal has been told to the user.
    bool openChosenFile(const QString& chosen);
    void RestoreNotice();
    void WarnIfChecked(kelmora::settings::SwitchState state);

    void showPath();
    void showSaveFailed(const QString& text, const QString& title);

    // The control that shows each field, by field; null for the carried one.
    struct FieldWidget {
        NumberBox* number = nullptr;
        SwitchBox* switchBox = nullptr;
    };
    const FieldWidget& widgetOf(kelmora::settings::Field field) const;

    // FieldControls
    std::string numberText(kelmora::settings::Field field) const override;
    void setNumberText(kelmora::settings::Field field, const std::string& text) override;
    kelmora::settings::SwitchState switchState(kelmora::settings::Field field) const override;
    void setSwitchState(kelmora::settings::Field field, kelmora::settings::SwitchState state,
                        std::uint8_t fileByte) override;
    void setAvailable(kelmora::settings::Field field, bool available) override;

    Platform& platform_;
    std::unique_ptr<Ui::Money> ui_;
    std::array<FieldWidget, kelmora::settings::fieldCount> fieldWidgets_{};
    QTimer Timer1;
    QString dialogFolder_; // where the open dialog opens: where the last file was chosen

    QString CfgPath;
    QByteArray CfgBytes;
};
