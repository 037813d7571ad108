// make_assets: draws the game's pictures and synthesises its sounds.
//
//   cindermoth_make_assets OUTPUT_DIR
//
// writes OUTPUT_DIR/ui/*.png, OUTPUT_DIR/audio/*.wav and OUTPUT_DIR/contact_sheet.png. The build runs it
// once per change of the generator; the tests run it again into a scratch folder to check that it writes
// the same bytes every time.

#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <future>
#include <vector>

#include "canvas.h"
#include "pictures.h"
#include "sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    // No window is ever shown; text on the contact sheet needs only a font database.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("ui")) || !out.mkpath(QStringLiteral("audio"))) {
        std::fprintf(stderr, "make_assets: cannot create folders under %s\n", argv[1]);
        return 1;
    }

    // The sounds need no Qt; synthesise them alongside the drawing.
    auto sounds = std::async(std::launch::async, [] { return cindermoth::assets::make_sounds(); });

    int failures = 0;
    const auto pictures = cindermoth::assets::draw_pictures();
    // PNG compression is the slow part; each picture is written by its own writer on its own thread.
    std::vector<std::future<bool>> writes;
    // Each picture is drawn at two pixels per unit under the game's path, and
    // written again at one pixel per unit as "name@1x.png" for 1x screens.
    std::vector<QString> names;
    for (const auto& pic : pictures) {
        writes.push_back(std::async(std::launch::async, [&out, &pic] {
            return cindermoth::assets::save_png(pic.image, out.filePath(pic.file), pic.alpha);
        }));
        names.push_back(pic.file);
        const QString one = cindermoth::assets::one_times_file(pic.file);
        writes.push_back(std::async(std::launch::async, [&out, &pic, one] {
            return cindermoth::assets::save_png(cindermoth::assets::half_size(pic.image), out.filePath(one), pic.alpha);
        }));
        names.push_back(one);
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!writes[i].get()) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(names[i]));
            ++failures;
        }
    }
    const QImage sheet = cindermoth::assets::draw_contact_sheet(pictures);
    if (!cindermoth::assets::save_png(sheet, out.filePath(QStringLiteral("contact_sheet.png")), false)) {
        std::fprintf(stderr, "make_assets: cannot write contact_sheet.png\n");
        ++failures;
    }

    for (const auto& sound : sounds.get()) {
        const std::string path = out.filePath(QString::fromStdString(sound.file)).toStdString();
        if (!cindermoth::assets::write_wav(sound, path)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", sound.file.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
