// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Money, the program's only window.
//
// The window owns all state: the path of the open settings file (CfgPath),
// the whole file as read (CfgBytes), and the controls declared in money.ui.
// The settings library knows where each field lies and how its bytes become
// the text or state of a control and back; it reaches the controls through
// the FieldControls interface that this window implements. Everything the
// desktop does for the window — message boxes, the open dialog, the
// single-copy test, ending the program — goes through Platform, so every
// handler runs the same under tests with scripted answers.
//
// Handlers, one operation each, run to their end on the UI thread:
//   StartUp            before the window is first shown
//   OpenSettingsFile   Command1 (or Ctrl+O), and once from StartUp; a file
//                      dropped on the window takes the same path after the
//                      dialog
//   SaveSettingsFile   Command2 (or Ctrl+S)
//   WarnIfChecked      every state change of Check4 and Check5
//   RestoreNotice      the tick of Timer1, 3 s after a save
#pragma once

#include "fieldtable.h"
#include "platform.h"
#include "settingsfile.h"

#include <QTimer>
#include <QWidget>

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

    // Runs before the window is shown; false when the program is to end there
    // (main() then returns without showing the window).
    bool StartUp();
    void showCentred();

    const QString& cfgPath() const { return CfgPath; }
    std::span<const std::uint8_t> cfgBytes() const { return CfgBytes.span(); }
    QTimer& timer() { return Timer1; }

    void OpenSettingsFile();
    void SaveSettingsFile();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void openChosenFile(const QString& chosen);
    void RestoreNotice();
    void WarnIfChecked(const SwitchBox* box);

    void endStartUp();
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
    int switchState(kelmora::settings::Field field) const override;
    void setSwitchState(kelmora::settings::Field field, int state, std::uint8_t fileByte) override;
    void setAvailable(kelmora::settings::Field field, bool available) override;

    Platform& platform_;
    std::unique_ptr<Ui::Money> ui;
    std::array<NumberBox*, 2> JJJ{};
    std::array<FieldWidget, kelmora::settings::FieldTable.size()> fieldWidgets_{};
    QTimer Timer1;

    QString CfgPath;
    SettingsBytes CfgBytes;
    bool ended_ = false;
};
