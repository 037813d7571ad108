#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace cindermoth::assets {

struct Picture {
    QString file;   // path under the asset folder, e.g. "ui/fate_menu_bg.png"
    QString label;  // what the contact sheet writes under it
    QImage image;
    bool alpha;  // skins keep their transparent corners; backgrounds are opaque
};

// Where the 1x copy of a picture goes: "ui/x.png" -> "ui/x@1x.png".
inline QString one_times_file(const QString& file) {
    QString out = file;
    out.insert(out.lastIndexOf(QStringLiteral(".png")), QStringLiteral("@1x"));
    return out;
}

// Every picture of the game, in the order the contact sheet lays them out.
std::vector<Picture> draw_pictures();

// One review sheet: every picture side by side on a neutral ground, labelled, plus the skins stretched by
// nine-slice to the sizes the game uses them at.
QImage draw_contact_sheet(const std::vector<Picture>& pictures);

}  // namespace cindermoth::assets
