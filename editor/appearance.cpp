// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

    // Qt's texts in Chinese: built into the program where no Qt is installed
    // with its translations (Windows), else Qt's own.
    auto* translator = new QTranslator(&app);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const QString& folder :
         {QStringLiteral(":/i18n"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QApplication::installTranslator(translator);
            break;
        }
    }
}
