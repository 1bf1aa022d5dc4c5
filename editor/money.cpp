// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "money.h"

#include "kelmora_version.h"
#include "numberbox.h"
#include "switchbox.h"
#include "texts.h"
#include "ui_money.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

using kelmora::settings::Field;
using kelmora::settings::FieldTable;
using kelmora::settings::Kind;

namespace
{
// What the open dialog offers: the game's settings files.
FileFilter cfgFilter()
{
    return {.description = texts::filterDescription, .pattern = texts::filterPattern};
}

// The control of the form that shows each field of FieldTable.
struct NumberControl {
    Field field;
    NumberBox* Ui::Money::*box;
};
struct SwitchControl {
    Field field;
    SwitchBox* Ui::Money::*box;
};
constexpr NumberControl numberControls[] = {
    {Field::ScreenWidth, &Ui::Money::JJJ_0},  {Field::ScreenHeight, &Ui::Money::JJJ_1},
    {Field::ShadowLevel, &Ui::Money::Text1},  {Field::MouseSpeed, &Ui::Money::Text2},
    {Field::HotkeyLevel, &Ui::Money::Text3},  {Field::MusicVolume, &Ui::Money::Text9},
    {Field::SoundVolume, &Ui::Money::Text10}, {Field::FxVolume, &Ui::Money::Text11},
};
constexpr SwitchControl switchControls[] = {
    {Field::Minimap, &Ui::Money::Check2},        {Field::ScreenShake, &Ui::Money::Check3},
    {Field::HardwareCursor, &Ui::Money::Check4}, {Field::VBlank, &Ui::Money::Check5},
    {Field::FxSwitch, &Ui::Money::Check6},       {Field::SoundSwitch, &Ui::Money::Check7},
    {Field::MusicSwitch, &Ui::Money::Check8},
};

// The first field of FieldTable that does not have exactly one control of its
// kind above (a Number field one number box, a Switch field one switch box, a
// Carried field none); Field::Count when every field has.
constexpr Field unpairedField()
{
    for (const kelmora::settings::FieldRow& row : FieldTable) {
        int numbers = 0;
        int switches = 0;
        for (const NumberControl& control : numberControls) {
            numbers += control.field == row.field ? 1 : 0;
        }
        for (const SwitchControl& control : switchControls) {
            switches += control.field == row.field ? 1 : 0;
        }
        if (numbers != (row.kind == Kind::Number ? 1 : 0) ||
            switches != (row.kind == Kind::Switch ? 1 : 0)) {
            return row.field;
        }
    }
    return Field::Count;
}

// Checked while this file compiles; the error names the field
// ("[with field = kelmora::settings::Field::FxVolume]").
template <Field field>
concept EveryFieldHasItsControl = field == Field::Count;
static_assert(EveryFieldHasItsControl<unpairedField()>);
} // namespace

Money::Money(Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform), ui_(std::make_unique<Ui::Money>())
{
    ui_->setupUi(this);
    setWindowTitle(texts::appTitle + u'V' + QStringLiteral(KELMORA_VERSION));
    // The program's icon, for this window and every dialog after it. Decoding
    // the icon file's eight images is the largest part of start-up before the
    // caution box, which shows before the window is made, so without it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/kelmora.ico")));
    for (const NumberControl& control : numberControls) {
        fieldWidgets_[static_cast<std::size_t>(control.field)].number = (*ui_).*control.box;
    }
    for (const SwitchControl& control : switchControls) {
        fieldWidgets_[static_cast<std::size_t>(control.field)].switchBox = (*ui_).*control.box;
    }
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    Timer1.setInterval(3000);
    Timer1.setTimerType(Qt::PreciseTimer);

    connect(ui_->Command1, &QPushButton::clicked, this, &Money::OpenSettingsFile);
    connect(ui_->Command2, &QPushButton::clicked, this, &Money::SaveSettingsFile);
    for (const SwitchBox* box : {ui_->Check4, ui_->Check5}) {
        connect(box, &SwitchBox::switchStateChanged, this, &Money::WarnIfChecked);
    }
    connect(&Timer1, &QTimer::timeout, this, &Money::RestoreNotice);

    // Ctrl+O and Ctrl+S do what a click on the two buttons does.
    const std::pair<QKeySequence::StandardKey, QPushButton*> keys[] = {
        {QKeySequence::Open, ui_->Command1}, {QKeySequence::Save, ui_->Command2}};
    for (const auto& [key, button] : keys) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, button, &QPushButton::click);
        addAction(action);
    }
    setAcceptDrops(true);

    ui_->Command1->setFocus();
}

Money::~Money() = default;

std::unique_ptr<Money> Money::StartUp(Platform& platform)
{
    platform.showMessage(texts::caution, texts::appTitle, MessageIcon::None);
    if (platform.anotherCopyRuns()) {
        platform.showMessage(texts::alreadyRunning, texts::alreadyRunningTitle,
                             MessageIcon::Information);
        return nullptr;
    }
    auto window = std::make_unique<Money>(platform);
    window->dialogFolder_ = platform.executableDirectory();
    // Before the window is shown there is nothing to go on with: a cancelled
    // dialog or a refused file ends the program.
    const std::optional<QString> chosen =
        platform.chooseFile(texts::dialogTitle, cfgFilter(), window->dialogFolder_);
    if (!chosen || chosen->isEmpty() || !window->openChosenFile(*chosen)) {
        return nullptr;
    }
    return window;
}

void Money::showCentred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
}

// A cancelled dialog or a refused file leaves the current file current.
void Money::OpenSettingsFile()
{
    const std::optional<QString> chosen =
        platform_.chooseFile(texts::dialogTitle, cfgFilter(), dialogFolder_);
    if (chosen && !chosen->isEmpty()) {
        openChosenFile(*chosen);
    }
}

bool Money::openChosenFile(const QString& chosen)
{
    // The next dialog opens where this file was chosen, taken or not.
    dialogFolder_ = QFileInfo(chosen).absolutePath();
    // Under a folder Windows guards from old programs, the game reads (and an
    // old editor would have edited) its per-user copy, when there is one.
    const QString file = platform_.fileToEdit(chosen);
    // Read access only: opening never creates or changes a file.
    ReadResult read = readSettingsFile(file, kelmora::settings::MinFileLength, availableMemory());
    if (const auto* refusal = std::get_if<ReadRefusal>(&read)) {
        platform_.showMessage(*refusal == ReadRefusal::TooShort ? texts::tooShort
                                                                : texts::unreadable,
                              texts::openFailedTitle, MessageIcon::None);
        return false;
    }
    CfgBytes = std::get<QByteArray>(std::move(read));
    CfgPath = file;
    showPath();
    kelmora::settings::ShowFields(byteSpan(std::as_const(CfgBytes)), *this);
    return true;
}

// One local file dropped on the window is opened as if chosen in the dialog;
// several files, a file of another machine (file://host/...), or anything
// else, are not taken.
namespace
{
std::optional<QString> droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    QUrl url = urls.front();
    if (!url.host().isEmpty() &&
        url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    url.setHost(QString());
    const QString file = url.toLocalFile();
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}
} // namespace

// The window has one size and offers no maximize. A title bar that offers it
// anyway (the one Qt draws itself on Wayland) gets the window back as it was,
// once the compositor has the maximized frame: weston passes over a request to
// leave the maximized state that comes before it, and the window would stay
// at the maximized size (Qt 6.8).
void Money::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        QTimer::singleShot(0, this, [this] {
            if (isMaximized()) {
                setWindowState(windowState() & ~Qt::WindowMaximized);
            }
        });
    }
}

void Money::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void Money::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The drop is answered at once; the file is opened, and any refusal shown,
// once the drag is over.
void Money::dropEvent(QDropEvent* event)
{
    const std::optional<QString> file = droppedFile(event->mimeData());
    if (!file) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, chosen = *file] { openChosenFile(chosen); });
}

void Money::showPath()
{
    QLabel* label = ui_->SS;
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
        kelmora::settings::StoreFields(byteSpan(CfgBytes), *this);
    if (!stored.stored()) {
        showSaveFailed(texts::outOfRange, texts::outOfRangeTitle);
        NumberBox* box = widgetOf(stored.failedRow->field).number;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Written over the file in place from its first byte, without truncating
    // it, and on the disk before the notice says so.
    if (!writeSettingsFile(CfgPath, byteSpan(std::as_const(CfgBytes)))) {
        showSaveFailed(texts::saveFailed, texts::saveFailedTitle);
        return;
    }
    ui_->Label1->setText(texts::savedNotice);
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
    ui_->Label1->setText(texts::restingNotice);
    Timer1.stop();
}

void Money::WarnIfChecked(kelmora::settings::SwitchState state)
{
    if (state == kelmora::settings::SwitchState::Set) {
        platform_.showMessage(texts::optionWarning, texts::optionWarningTitle, MessageIcon::None);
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

kelmora::settings::SwitchState Money::switchState(Field field) const
{
    return widgetOf(field).switchBox->state();
}

void Money::setSwitchState(Field field, kelmora::settings::SwitchState state, std::uint8_t fileByte)
{
    widgetOf(field).switchBox->setFileState(state, fileByte);
}

void Money::setAvailable(Field field, bool available)
{
    const FieldWidget& w = widgetOf(field);
    QWidget* control = w.number ? static_cast<QWidget*>(w.number) : w.switchBox;
    control->setEnabled(available);
}
