// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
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
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/kelmora.ico")));

    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}
