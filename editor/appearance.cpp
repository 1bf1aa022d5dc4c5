// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

namespace
{

// Every image of the icon file, in its order: the icon is exactly the file.
QList<QImage> readIconImages()
{
    QImageReader reader(QStringLiteral(":/assets/kelmora.ico"));
    QList<QImage> images;
    do {
        QImage image = reader.read();
        if (!image.isNull()) {
            images.append(std::move(image));
        }
    } while (reader.jumpToNextImage());
    return images;
}

} // namespace

std::future<QList<QImage>> startIconDecoding()
{
    return std::async(std::launch::async, readIconImages);
}

void applyIcon(const QList<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

void applyAppearance(QApplication& app)
{
    applyFontAndTranslations(app);
    applyIcon(readIconImages());
}

void applyFontAndTranslations(QApplication& app)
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

    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}
