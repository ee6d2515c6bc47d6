#include "form_files.h"

#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "blank_form_pages.h"
#include "form_pages.h"
#include "observing_form.h"

namespace kestrane {

bool HasExtension(const std::string& path, std::string_view extension) {
    if (path.size() <= extension.size()) return false;
    return std::equal(extension.begin(), extension.end(), path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

Result<bool> SaveObservingForm(const LogEntry& entry, const std::string& path, const FormOptions& options) {
    return SaveForm(ObservingFormPages(entry, options), path);
}

Result<int> SaveBlankForms(const BlankFormsPlan& plan, const std::string& path, const FormOptions& options) {
    if (!HasExtension(path, ".pdf")) return Failure{"blank forms are written as a PDF: FILE.pdf"};
    const FormPages pages = BlankFormPages(plan, options);
    const Result<bool> saved = SaveForm(pages, path);
    if (!saved) return saved.failure();
    return pages.count;
}

namespace {

// Qt's notes about the session it finds (no XDG_RUNTIME_DIR, no display)
// mean nothing to a terminal's user: only its errors are let through.
void ErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Qt's errors only, for as long as it lives.
struct QuietQt {
    QtMessageHandler earlier = qInstallMessageHandler(ErrorsOnly);
    ~QuietQt() { qInstallMessageHandler(earlier); }
};

}  // namespace

// QGuiApplication keeps the argument count and words it is given: they
// live as long as it does. A form needs fonts, never a display: offscreen
// even where QT_QPA_PLATFORM names another platform, which would abort
// the program without its display.
struct FormFonts::Application {
    QuietQt quiet;  // first made, last gone
    int argc = 3;
    char name[12] = "kestrane-cm";
    char option[10] = "-platform";
    char platform[10] = "offscreen";
    char* argv[4] = {name, option, platform, nullptr};
    QGuiApplication app{argc, argv};
};

FormFonts::FormFonts() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<Application>();
}

FormFonts::~FormFonts() = default;

}  // namespace kestrane
