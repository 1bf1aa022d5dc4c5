// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "editor/appearance.h"

#include "editor/texts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace
{

// The texts of Qt's that its own translation lacks (texts::qtTexts). Asked
// after Qt's translation, so that a Qt that has them speaks for itself; asked
// from the dialog's threads as well, which only read the table.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        for (const texts::QtText& text : texts::qtTexts) {
            if (context && source && std::strcmp(context, text.context) == 0 &&
                std::strcmp(source, text.source) == 0) {
                return text.shown;
            }
        }
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void applyAppearance(QApplication& app)
{
    // The layout is drawn for 12 px CJK characters and 6 px Latin ones; the
    // bundled font has exactly these, so the window looks the same with or
    // without CJK fonts on the machine. Characters it lacks fall back to the
    // platform's fonts.
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/KelmoraUI.otf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) {
        QFont font(families.first());
        font.setPixelSize(12);
        QApplication::setFont(font);
    }

    // The window's language is Chinese whatever the system's: what Qt writes
    // by the locale (the file types' names, the open dialog's dates and sizes)
    // is written in it.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);

    // Qt's texts in Chinese: built into the program where no Qt is installed
    // with its translations (Windows), else Qt's own. The last translator
    // installed is asked first.
    QApplication::installTranslator(new MissingQtTexts(&app));
    auto* translator = new QTranslator(&app);
    for (const QString& folder :
         {QStringLiteral(":/i18n"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QApplication::installTranslator(translator);
            break;
        }
    }
}
