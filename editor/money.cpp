// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "money.h"

#include "numberbox.h"
#include "switchbox.h"
#include "texts.h"
#include "ui_money.h"

#include "layout.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

using kelmora::settings::Field;

Money::Money(Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform), ui(std::make_unique<Ui::Money>())
{
    ui->setupUi(this);
    JJJ = {ui->JJJ_0, ui->JJJ_1};
    const std::pair<Field, NumberBox*> numbers[] = {
        {Field::ScreenWidth, JJJ[0]},     {Field::ScreenHeight, JJJ[1]},
        {Field::ShadowLevel, ui->Text1},  {Field::MouseSpeed, ui->Text2},
        {Field::HotkeyLevel, ui->Text3},  {Field::MusicVolume, ui->Text9},
        {Field::SoundVolume, ui->Text10}, {Field::FxVolume, ui->Text11},
    };
    const std::pair<Field, SwitchBox*> switches[] = {
        {Field::Minimap, ui->Check2},        {Field::ScreenShake, ui->Check3},
        {Field::HardwareCursor, ui->Check4}, {Field::VBlank, ui->Check5},
        {Field::FxSwitch, ui->Check6},       {Field::SoundSwitch, ui->Check7},
        {Field::MusicSwitch, ui->Check8},
    };
    for (const auto& [field, box] : numbers) {
        fieldWidgets_[static_cast<std::size_t>(field)].number = box;
    }
    for (const auto& [field, box] : switches) {
        fieldWidgets_[static_cast<std::size_t>(field)].switchBox = box;
    }
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    Timer1.setInterval(3000);
    Timer1.setTimerType(Qt::PreciseTimer);

    connect(ui->Command1, &QPushButton::clicked, this, &Money::OpenSettingsFile);
    connect(ui->Command2, &QPushButton::clicked, this, &Money::SaveSettingsFile);
    for (const SwitchBox* box : {ui->Check4, ui->Check5}) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        connect(box, &QCheckBox::checkStateChanged, this, [this, box] { WarnIfChecked(box); });
#else
        connect(box, &QCheckBox::stateChanged, this, [this, box] { WarnIfChecked(box); });
#endif
    }
    connect(&Timer1, &QTimer::timeout, this, &Money::RestoreNotice);

    // Ctrl+O and Ctrl+S do what a click on the two buttons does.
    const std::pair<QKeySequence::StandardKey, QPushButton*> keys[] = {
        {QKeySequence::Open, ui->Command1}, {QKeySequence::Save, ui->Command2}};
    for (const auto& [key, button] : keys) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, button, &QPushButton::click);
        addAction(action);
    }
    setAcceptDrops(true);

    ui->Command1->setFocus();
}

Money::~Money() = default;

bool Money::StartUp()
{
    platform_.showMessage(texts::Caution, texts::AppTitle, MessageIcon::None);
    if (platform_.anotherCopyRunning()) {
        platform_.showMessage(texts::AlreadyRunning, texts::AlreadyRunningTitle,
                              MessageIcon::Information);
        endStartUp();
        return false;
    }
    platform_.prepareOpenDialog(texts::DialogTitle, texts::FilterDescription, texts::FilterPattern,
                                platform_.executableDirectory());
    OpenSettingsFile();
    return !ended_;
}

void Money::showCentred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
}

void Money::endStartUp()
{
    ended_ = true;
}

void Money::OpenSettingsFile()
{
    const std::optional<QString> chosen = platform_.chooseFile();
    if (!chosen || chosen->isEmpty()) {
        // Before the window is shown there is nothing to go on with.
        if (!isVisible()) {
            endStartUp();
        }
        return;
    }
    openChosenFile(*chosen);
}

void Money::openChosenFile(const QString& chosen)
{
    // Once the window is shown a file is loaded, and a refused choice leaves
    // it current; before that there is nothing to go on with.
    const bool keepCurrentFile = isVisible();
    auto refuse = [&](const QString& text) {
        platform_.showMessage(text, texts::OpenFailedTitle, MessageIcon::None);
        if (!keepCurrentFile) {
            endStartUp();
        }
    };

    // Read access only: opening never creates or changes a file.
    ReadResult read = readSettingsFile(chosen, kelmora::settings::MinFileLength, availableMemory());
    if (!read) {
        refuse(read.refusal() == ReadRefusal::TooShort ? texts::TooShort : texts::Unreadable);
        return;
    }

    CfgBytes = read.takeBytes();
    CfgPath = chosen;
    showPath();
    kelmora::settings::ShowFields(CfgBytes.span(), *this);
}

// One local file dropped on the window is opened as if chosen in the dialog;
// several files, or anything else, are not taken.
namespace
{
std::optional<QString> droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile() || urls.front().toLocalFile().isEmpty()) {
        return std::nullopt;
    }
    return urls.front().toLocalFile();
}
} // namespace

void Money::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void Money::dropEvent(QDropEvent* event)
{
    const std::optional<QString> file = droppedFile(event->mimeData());
    if (!file) {
        return;
    }
    event->acceptProposedAction();
    openChosenFile(*file);
}

void Money::showPath()
{
    QLabel* label = ui->SS;
    const QString shown = QDir::toNativeSeparators(CfgPath);
    label->setText(shown);
    // A path wider than the label shows its end, where the file name is, and
    // the whole path as a tooltip.
    const bool tooWide =
        label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width();
    label->setAlignment((tooWide ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop);
    label->setToolTip(tooWide ? shown : QString());
}

void Money::SaveSettingsFile()
{
    const kelmora::settings::StoreResult stored =
        kelmora::settings::StoreFields(CfgBytes.span(), *this);
    if (!stored.stored()) {
        showSaveFailed(texts::OutOfRange, texts::OutOfRangeTitle);
        NumberBox* box = widgetOf(stored.failedRow->field).number;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Written over the file in place from its first byte, without truncating
    // it, and on the disk before the notice says so.
    if (!writeSettingsFile(CfgPath, CfgBytes.span())) {
        showSaveFailed(texts::SaveFailed, texts::SaveFailedTitle);
        return;
    }
    ui->Label1->setText(texts::SavedNotice);
    Timer1.start(); // a save while the notice shows starts the 3 s anew
}

// A failed save never leaves the notice of an earlier one showing.
void Money::showSaveFailed(const QString& text, const QString& title)
{
    RestoreNotice();
    platform_.showMessage(text, title, MessageIcon::None);
}

void Money::RestoreNotice()
{
    ui->Label1->setText(texts::RestingNotice);
    Timer1.stop();
}

void Money::WarnIfChecked(const SwitchBox* box)
{
    if (box->state() == kelmora::settings::SwitchSet) {
        platform_.showMessage(texts::OptionWarning, texts::OptionWarningTitle, MessageIcon::None);
    }
}

const Money::FieldWidget& Money::widgetOf(Field field) const
{
    return fieldWidgets_[static_cast<std::size_t>(field)];
}

std::string Money::numberText(Field field) const
{
    return widgetOf(field).number->text().toStdString();
}

void Money::setNumberText(Field field, const std::string& text)
{
    widgetOf(field).number->setProgramText(QString::fromStdString(text));
}

int Money::switchState(Field field) const
{
    return widgetOf(field).switchBox->state();
}

void Money::setSwitchState(Field field, int state, std::uint8_t fileByte)
{
    widgetOf(field).switchBox->setFileState(state, fileByte);
}

void Money::setAvailable(Field field, bool available)
{
    const FieldWidget& w = widgetOf(field);
    QWidget* control = w.number ? static_cast<QWidget*>(w.number) : w.switchBox;
    control->setEnabled(available);
}
