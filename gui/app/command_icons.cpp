/*
 * Maps a command to its toolbar image, taking open, save and about from the widget style and
 * drawing a coloured letter or arrow for the other commands that have a button.
 */
#include "gui/app/command_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace mzr::gui {
namespace {

// A 16 by 16 picture: a rounded square of `colour` with a short glyph on it.
QIcon Glyph(const QString& text, const QColor& colour) {
    // Drawn at 32 by 32, twice the nominal size, because QIcon scales a pixmap down on request but
    // not up.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.setPen(Qt::white);
    QFont font;
    // Two letters such as "Rp" need the smaller size to fit the 28-pixel square; a single letter
    // or arrow gets 20 pixels.
    font.setPixelSize(text.size() > 1 ? 14 : 20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, text);
    // Painting has to end before the icon takes its copy of the pixmap.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon CommandIcon(app::CommandId id, const QStyle& style) {
    using C = app::CommandId;
    switch (id) {
        case C::kRelaySelect:
            return Glyph(QStringLiteral("R"), QColor(40, 90, 160));
        case C::kOpen:
            return style.standardIcon(QStyle::SP_DialogOpenButton);
        case C::kSave:
            return style.standardIcon(QStyle::SP_DialogSaveButton);
        case C::kReportSave:
            return Glyph(QStringLiteral("Rp"), QColor(90, 90, 90));
        case C::kPortSettings:
            return Glyph(QStringLiteral("P"), QColor(120, 80, 150));
        case C::kConnect:
            return Glyph(QStringLiteral("C"), QColor(40, 140, 60));
        case C::kDisconnect:
            return Glyph(QStringLiteral("D"), QColor(170, 50, 40));
        case C::kDownload:
            return Glyph(QStringLiteral("↓"), QColor(30, 110, 170));
        case C::kUpload:
            return Glyph(QStringLiteral("↑"), QColor(30, 110, 170));
        case C::kAbout:
            return style.standardIcon(QStyle::SP_MessageBoxInformation);
        default:
            // A command without a case ends here with a null icon, and the default keeps the
            // compiler from pointing out a missing one.
            return {};
    }
}

}  // namespace mzr::gui
