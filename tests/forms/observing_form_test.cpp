// An entry's observing form: the PDF and SVG it is written as, the disc's
// true size, and the phase defect where Q puts it, seen in the pixels.
#include "observing_form.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>
#include <filesystem>
#include <memory>

#include "angles.h"
#include "cm_forms.h"
#include "form_disc.h"
#include "form_pages.h"
#include "form_test_support.h"
#include "test_support.h"

namespace kestrane {
namespace {

// Each test builds an observing form from SampleEntry and reads back what comes out. The disc
// tests paint pages with FormImage and measure grey levels, while the file tests go through
// RunLogForm and examine the PDF with command-line tools or the SVG with an XML reader.
// ObservingFormLayoutOf says where on the page to look, so it must be given the same options as
// the pages. The fixture keeps one FormFonts alive from before the first test until after the
// last; no test uses it by name.
class ObservingForm : public testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = std::make_unique<FormFonts>(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    // Static because gtest makes a new fixture object for each test, and the fonts have to outlast
    // them all.
    static std::unique_ptr<FormFonts> fonts_;
};
std::unique_ptr<FormFonts> ObservingForm::fonts_;

// FindDefect turns the layout's millimetres into dots with this, so the page it is given must be
// painted at the same scale.
constexpr double DotsPerMm = 8;

// Where, on the screen, the sky's position angle lies (0 right, 90 up): the
// naked eye's sky has east left of north, the telescope turns it round, a
// mirror swaps left and right.
double ExpectedScreenAngle(double positionAngle, DiscOrientation o) {
    // With Q 250.2 this gives 340.2, or -160.2 when mirrored. The result isn't wrapped to one
    // turn; the caller compares angles modulo 360.
    if (o.northUp) return o.mirrored ? 90 - positionAngle : 90 + positionAngle;
    // South up, Q 250.2 gives 160.2, or 19.8 when mirrored.
    return o.mirrored ? 270 - positionAngle : positionAngle - 90;
}

// The share is a fraction from 0 to 1 of the disc's dots, so k 0.84 should come out near 0.16.
struct DefectFound {
    double screenAngle = 0;  // of the shaded part's centroid from the disc's centre
    double shareOfDisc = 0;
};

// Scans the square round the disc and picks out the shaded dots by their grey. Only the direction
// of the centroid is wanted, so the offsets are summed and never divided by the count. If nothing
// is shaded, the angle is 0 and the share is 0, which the share check then rejects: 0 is more than
// 0.02 away from 0.05.
DefectFound FindDefect(const QImage& page, const ObservingFormLayout& layout) {
    const double cx = layout.discCentreX * DotsPerMm, cy = layout.discCentreY * DotsPerMm;
    const double r = layout.discDiameter / 2 * DotsPerMm;
    double sx = 0, sy = 0, count = 0, inside = 0;
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            // Measured from the dot's middle, hence the 0.5. Image rows run downward, so y is
            // subtracted from cy to make up positive, as atan2 needs for 90 to mean up.
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            if (dx * dx + dy * dy > r * r) continue;
            ++inside;
            // Three grey levels of slack. Dots on the shading's edge that blend further into their
            // surroundings are left out, so the share tends to come out slightly low.
            if (std::abs(qGray(page.pixel(x, y)) - qGray(DefectGrey)) > 3) continue;
            sx += dx, sy += dy, ++count;
        }
    }
    return {WrapDegrees(Degrees(std::atan2(sy, sx))), count / inside};
}

TEST_F(ObservingForm, DrawsThePhaseDefectAtQ) {
    const DiscOrientation orientations[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const DiscOrientation o : orientations) {
        for (const double q : {0.0, 45.0, 90.0, 160.0, 250.2, 300.0}) {
            for (const double k : {0.84, 0.95}) {
                SCOPED_TRACE(testing::Message() << "north up " << o.northUp << ", mirrored " << o.mirrored << ", Q " << q
                                                << ", k " << k);
                LogEntry entry = SampleEntry();
                // Only the start's numbers are changed. The end's keep the sample's Q 250.2 and
                // fraction 0.883, so the test also requires the disc to be drawn from the start.
                entry.atStart.defectPositionAngle = q;
                entry.atStart.illuminatedFraction = k;
                // Not wrapped: Q 300 hands the form a pole angle of 480.
                entry.atStart.northPolePositionAngle = q + 180;  // the pole's tick on the lit side
                const FormOptions options{DiscStandard::Alpo, o};
                const Result<QImage> page = FormImage(ObservingFormPages(entry, options), 0, DotsPerMm);
                ASSERT_TRUE(page) << page.reason();
                const DefectFound found = FindDefect(*page, ObservingFormLayoutOf(options));
                // The remainder folds the difference into -180 to 180, so an expected -90 and a
                // found 270 agree.
                EXPECT_LT(std::fabs(std::remainder(found.screenAngle - ExpectedScreenAngle(q, o), 360.0)), 1.0);
                // The lune, less its antialiased edges.
                EXPECT_NEAR(found.shareOfDisc, 1 - k, 0.02);
            }
        }
    }
}

TEST_F(ObservingForm, PrintsTheDiscAtItsStandardSize) {
    ScratchDirectory scratch;
    for (const DiscStandardRow& standard : DiscStandards) {
        SCOPED_TRACE(std::string(standard.name));
        const FormOptions options{standard.standard, {}};
        const ObservingFormLayout layout = ObservingFormLayoutOf(options);
        EXPECT_DOUBLE_EQ(layout.discDiameter, standard.diameterMm);
        const FormPages form = ObservingFormPages(SampleEntry(), options);
        const Result<QImage> painted = FormImage(form, 0, 10);
        ASSERT_TRUE(painted);
        // The tolerance is one dot at this scale. If no dark dot lies within 0.6 mm of either
        // expected limb, the measure is NaN and the check fails.
        EXPECT_NEAR(MeasuredDiameterMm(*painted, 10, layout.discCentreX, layout.discCentreY, standard.diameterMm),
                    standard.diameterMm, 0.1);

        // The PDF itself, as a reader renders it at 254 dpi: ten dots a millimetre.
        const std::string pdf = scratch.File(std::string(standard.name) + ".pdf");
        ASSERT_TRUE(SaveForm(form, pdf));
        // With -singlefile the output is page.png, without a page number. Each standard overwrites
        // the same image, so the status is asserted before it is read, lest the previous
        // standard's page be measured.
        const CommandRun rendered = RunCommand("pdftoppm -r 254 -png -singlefile '" + pdf + "' '" + scratch.File("page") + "'");
        ASSERT_EQ(rendered.status, 0) << rendered.output;
        const QImage page(QString::fromStdString(scratch.File("page.png")));
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(MeasuredDiameterMm(page, 10, layout.discCentreX, layout.discCentreY, standard.diameterMm),
                    standard.diameterMm, 0.1);
    }
}

TEST_F(ObservingForm, WritesAnA4PdfThatOpens) {
    ScratchDirectory scratch;
    const std::string path = scratch.File("form.pdf");
    const CmResult written = RunLogForm(SampleEntry(), path, {});
    ASSERT_EQ(written.status, 0) << written.err;
    const CommandRun info = RunCommand("pdfinfo '" + path + "'");
    ASSERT_EQ(info.status, 0) << info.output;
    // The line end belongs to the match; without it, 10 to 19 pages would pass too.
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    // Qt writes the page's box in whole points: A4's 595.28 x 841.89 as 595 x 842.
    EXPECT_NE(info.output.find("pts (A4)"), std::string::npos) << info.output;
    // The closing dash sends the text to standard output, where RunCommand collects it.
    const CommandRun text = RunCommand("pdftotext -layout '" + path + "' -");
    ASSERT_EQ(text.status, 0);
    // The sample's values rounded as the form shows them: 12.34 becomes +12.3° and -4.56 becomes
    // -4.6°. The first text joins both ends of the observation, 123.44 and 129.47.
    for (const char* shown : {"123.4° to 129.5°", "+12.3°", "-4.6°", "45.7°", "13.87″", "345.6°", "250.2°",
                              "Antoniadi II", "Jane Q. Public", "2027-02-19 21:30:15 UT", "2027-02-19 21:55:00 UT"})
        EXPECT_NE(text.output.find(shown), std::string::npos) << shown << "\n" << text.output;
}

TEST_F(ObservingForm, WritesAnSvgThatParsesWithTheNumbersAsText) {
    ScratchDirectory scratch;
    const std::string path = scratch.File("form.svg");
    const CmResult written = RunLogForm(SampleEntry(), path, {DiscStandard::Baa, {true, true}});
    ASSERT_EQ(written.status, 0) << written.err;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString texts, width;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("svg")) width = xml.attributes().value(QStringLiteral("width")).toString();
        // Child elements are included because text may sit in nested spans, which readElementText
        // otherwise treats as an error. The line end keeps neighbouring texts from running
        // together into a false match.
        if (xml.name() == QStringLiteral("text")) texts += xml.readElementText(QXmlStreamReader::IncludeChildElements) + '\n';
    }
    // Malformed XML also makes atEnd true, so the loop stops quietly and only this check tells an
    // error from a complete read.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(width, QStringLiteral("210mm"));
    // Besides rounding, these cover changes of form: the fraction 0.883 as 88.3 %, the longitude
    // -0.0015 as 0.0015 W, and the {true, true} orientation in words.
    for (const char* shown : {"C.M. range", "123.4° to 129.5°", "De", "+12.3°", "Ds", "-4.6°", "Ls", "45.7°", "13.87″",
                              "P", "345.6°", "Q", "250.2°", "88.3 %", "Antoniadi II", "good, thin cirrus",
                              "Newtonian reflector", "254 mm", "320×", "W25 red", "Jane Q. Public", "Greenwich", "51.4779 N, 0.0015 W",
                              "North up, mirrored"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown << "\n" << texts.toStdString();
}

TEST_F(ObservingForm, KeepsLongTextsWithinThePage) {
    LogEntry entry = SampleEntry();
    // Two unbroken words, which offer no space to wrap at, and then some 18,400 characters of
    // notes that wrap but overflow their box.
    entry.fields.observer = std::string(300, 'W');
    entry.siteName = std::string(200, 'M');
    for (int i = 0; i < 800; ++i) entry.fields.notes += "Syrtis Major was dark. ";
    const Result<QImage> page = FormImage(ObservingFormPages(entry, {}), 0, 4);
    ASSERT_TRUE(page);
    // Nothing reaches past the right margin (18 mm, 72 dots), nor between
    // the notes' box (ending 269 mm down) and the footer (at 283 mm).
    for (int y = 0; y < page->height(); ++y)
        for (int x = page->width() - 60; x < page->width(); ++x) ASSERT_EQ(page->pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    // Rows 1080 to 1119 at 4 dots a millimetre, over the full width. ASSERT ends the test at the
    // first stray dot instead of reporting thousands.
    for (int y = 270 * 4; y < 280 * 4; ++y)
        for (int x = 0; x < page->width(); ++x) ASSERT_EQ(page->pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

// The three paths are an ending that is not a form's, a directory that does not exist, and a
// directory in place of a file.
TEST_F(ObservingForm, RefusesAFileItCannotWrite) {
    ScratchDirectory scratch;
    for (const std::string& path : {scratch.File("form.png"), scratch.File("missing/form.pdf"), scratch.Path().string()}) {
        const CmResult refused = RunLogForm(SampleEntry(), path, {});
        EXPECT_EQ(refused.status, 2) << path;
        EXPECT_FALSE(refused.err.empty());
    }
    // Refusing must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.File("form.png")));
}

}  // namespace
}  // namespace kestrane
