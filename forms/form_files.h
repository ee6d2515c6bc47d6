#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "blank_forms.h"
#include "form_options.h"
#include "log_entry.h"
#include "result.h"

namespace kestrane {

// Whether a file name ends in the extension (".pdf"), in any case.
bool HasExtension(const std::string& path, std::string_view extension);

// An entry's form saved in one step, as PDF or SVG by the file's extension,
// through the export's link-safe save. Needs FormFonts (or the desktop's
// application) while it runs.
Result<bool> SaveObservingForm(const LogEntry& entry, const std::string& path, const FormOptions& options);

// The night's blank forms saved as a PDF; the number of pages.
Result<int> SaveBlankForms(const BlankFormsPlan& plan, const std::string& path, const FormOptions& options);

// The fonts a form is drawn with, for a program without a GUI of its own:
// a Qt GUI application on the offscreen platform for as long as this
// lives; nothing when one already runs.
class FormFonts {
public:
    FormFonts();
    ~FormFonts();
    FormFonts(const FormFonts&) = delete;
    FormFonts& operator=(const FormFonts&) = delete;

private:
    struct Application;
    std::unique_ptr<Application> application_;
};

}  // namespace kestrane
