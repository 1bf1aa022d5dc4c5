#include "money.h"

#include "numberbox.h"
#include "switchbox.h"
#include "texts.h"
#include "ui_money.h"

#include "layout.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <new>

using kelmora::settings::Control;

Money::Money(Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform), ui(std::make_unique<Ui::Money>())
{
    ui->setupUi(this);
    JJJ = {ui->JJJ_0, ui->JJJ_1};
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());

    Timer1.setInterval(3000);
    Timer1.setTimerType(Qt::PreciseTimer);

    connect(ui->Command1, &QPushButton::clicked, this, &Money::OpenSettingsFile);
    connect(ui->Command2, &QPushButton::clicked, this, &Money::SaveSettingsFile);
    for (const SwitchBox* box : {ui->Check4, ui->Check5}) {
        connect(box, &QCheckBox::stateChanged, this, [this, box] { WarnIfChecked(box); });
    }
    connect(&Timer1, &QTimer::timeout, this, &Money::RestoreNotice);

    ui->Command1->setFocus();
}

Money::~Money() = default;

bool Money::StartUp()
{
    platform_.showMessage(texts::Caution, texts::AppTitle, MessageIcon::None);
    if (platform_.anotherCopyRunning()) {
        platform_.showMessage(texts::AlreadyRunning, texts::AlreadyRunningTitle,
                              MessageIcon::Information);
        endProgram();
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

void Money::endProgram()
{
    ended_ = true;
    platform_.endProgram();
}

void Money::OpenSettingsFile()
{
    // Once the window is shown a file is loaded, and a refused or cancelled
    // choice leaves it current; before that there is nothing to go on with.
    const bool keepCurrentFile = isVisible();

    const std::optional<QString> chosen = platform_.chooseFile();
    if (!chosen || chosen->isEmpty()) {
        if (!keepCurrentFile) {
            endProgram();
        }
        return;
    }
    auto refuse = [&](const QString& text) {
        platform_.showMessage(text, texts::OpenFailedTitle, MessageIcon::None);
        if (!keepCurrentFile) {
            endProgram();
        }
    };

    // Read access only: opening never creates or changes a file.
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(texts::Unreadable);
        return;
    }
    const qint64 length = file.size();
    if (length < static_cast<qint64>(kelmora::settings::MinFileLength)) {
        file.close();
        refuse(texts::TooShort);
        return;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        file.close();
        refuse(texts::Unreadable);
        return;
    }
    const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), length);
    file.close();
    if (read != length) {
        refuse(texts::Unreadable);
        return;
    }

    CfgBytes = std::move(bytes);
    CfgPath = *chosen;
    showPath();
    kelmora::settings::ShowFields(CfgBytes, *this);
}

void Money::showPath()
{
    QLabel* label = ui->SS;
    label->setText(CfgPath);
    // A path wider than the label shows its end, where the file name is, and
    // the whole path as a tooltip.
    const bool tooWide =
        label->fontMetrics().horizontalAdvance(CfgPath) > label->contentsRect().width();
    label->setAlignment((tooWide ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop);
    label->setToolTip(tooWide ? CfgPath : QString());
}

void Money::SaveSettingsFile()
{
    const kelmora::settings::StoreResult stored = kelmora::settings::StoreFields(CfgBytes, *this);
    if (!stored.stored()) {
        platform_.showMessage(texts::OutOfRange, texts::OutOfRangeTitle, MessageIcon::None);
        NumberBox* box = numberBox(stored.failedRow->control);
        box->setFocus();
        box->selectAll();
        return;
    }
    if (!writeFile()) {
        platform_.showMessage(texts::SaveFailed, texts::SaveFailedTitle, MessageIcon::None);
        return;
    }
    ui->Label1->setText(texts::SavedNotice);
    Timer1.start(); // a save while the notice shows starts the 3 s anew
}

// Writes CfgBytes over the file from its first byte, without truncating it: a
// file that grew keeps its tail, one that shrank gets its length back, a
// deleted one is created again.
bool Money::writeFile() const
{
    QFile file(CfgPath);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    const auto length = static_cast<qint64>(CfgBytes.size());
    const bool written =
        file.write(reinterpret_cast<const char*>(CfgBytes.data()), length) == length &&
        file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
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

QWidget* Money::control(Control c) const
{
    switch (c) {
    case Control::JJJ0:
        return JJJ[0];
    case Control::JJJ1:
        return JJJ[1];
    case Control::Text1:
        return ui->Text1;
    case Control::Text2:
        return ui->Text2;
    case Control::Text3:
        return ui->Text3;
    case Control::Text9:
        return ui->Text9;
    case Control::Text10:
        return ui->Text10;
    case Control::Text11:
        return ui->Text11;
    case Control::Check2:
        return ui->Check2;
    case Control::Check3:
        return ui->Check3;
    case Control::Check4:
        return ui->Check4;
    case Control::Check5:
        return ui->Check5;
    case Control::Check6:
        return ui->Check6;
    case Control::Check7:
        return ui->Check7;
    case Control::Check8:
        return ui->Check8;
    case Control::None:
        break;
    }
    return nullptr;
}

NumberBox* Money::numberBox(Control c) const
{
    return qobject_cast<NumberBox*>(control(c));
}

SwitchBox* Money::switchBox(Control c) const
{
    return qobject_cast<SwitchBox*>(control(c));
}

std::string Money::numberText(Control c) const
{
    return numberBox(c)->text().toStdString();
}

void Money::setNumberText(Control c, const std::string& text)
{
    numberBox(c)->setProgramText(QString::fromStdString(text));
}

int Money::switchState(Control c) const
{
    return switchBox(c)->state();
}

void Money::setSwitchState(Control c, int state, std::uint8_t fileByte)
{
    switchBox(c)->setFileState(state, fileByte);
}

void Money::setAvailable(Control c, bool available)
{
    control(c)->setEnabled(available);
}
