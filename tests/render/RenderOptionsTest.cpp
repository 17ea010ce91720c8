// tiltwriter-render's options for scripts, run as a process: text from a file or standard input,
// colours as people write them, a larger picture for a denser screen, another font, and the
// output's name; each with its errors.
#include "PixelProbe.h"
#include "Press.h"
#include "RenderRun.h"
#include "ShownPixels.h"
#include "TestPlatform.h"
#include "Unit1.h"
#include "app/Application.h"
#include "graphics/PictureFile.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is passed on its own because a PNG holds zero bytes, at which a plain C string would
// end. QByteArray copies the bytes, so the vector may be a temporary, as it is where the encoded
// window surface is compared.
QByteArray Bytes(const std::vector<unsigned char> &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// The picture of a run that writes to standard output, checked to have succeeded quietly.
QByteArray Drawn(const QStringList &arguments, const QByteArray &stdinBytes = {}) {
    // "-o -" is appended here, so callers list only what to draw and must not name an output
    // themselves. The checks are EXPECT, not ASSERT: after a failed run the caller still gets
    // whatever came out and goes on to its own comparisons.
    const RenderRun run = Render(arguments + QStringList{"-o", "-"}, {.Stdin = stdinBytes});
    EXPECT_EQ(run.Status, 0) << arguments.join(' ').toStdString() << ": " << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    return run.Out;
}

// Bytes that do not decode as PNG give a null image, and two null images compare equal. A
// comparison of two results therefore leans on Drawn having already reported a run that failed.
QImage ImageOf(const QByteArray &png) { return QImage::fromData(png, "PNG"); }

// ---- bad command lines -------------------------------------------------------------------------

struct BadLine {
    // Also the suffix of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char *Name;
    QStringList Arguments; // IN stands for a file of the input folder, OUT for the output
    const char *Says;
};
// Found by GoogleTest through the argument's type; without it a failing row would be printed as
// raw bytes.
void PrintTo(const BadLine &c, std::ostream *os) { *os << c.Name; }

// Holds no state; it only ties the parameter type to the suite's name.
class RenderScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

// Status 2, one line on standard error that says what is wrong, and nothing written.
TEST_P(RenderScriptBadLineTest, SaysWhatIsWrongWithStatusTwoAndWritesNothing) {
    const BadLine &c = GetParam();
    // Two folders, because the input files are written before the run: the check that nothing was
    // written can then look at a folder that starts out empty.
    QTemporaryDir input, output;
    WriteFile(input.filePath("tab.txt"), "a\tb\n");
    // The explicit length keeps the NUL and the c after it; as a plain literal the contents would
    // end at "ab". The NUL is the third character, which is the position its row expects.
    WriteFile(input.filePath("nul.txt"), QByteArray("ab\0c", 4));
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and e is one. The first byte that is not UTF-8 is the third, hence "byte 3" in its row.
    WriteFile(input.filePath("latin1.txt"), "Gr\xFC\xDF" "e\n");
    WriteFile(input.filePath("two-lines.txt"), "first\nsecond\n");
    QStringList arguments;
    // Taken by value, since replace() edits the string in place and the table is const. An
    // argument of just "IN/" becomes the path of the input folder itself, which is how the row for
    // a folder gives a directory as a text file.
    for (QString a : c.Arguments) {
        a.replace("IN/", input.path() + "/");
        a.replace("OUT/", output.path() + "/");
        arguments << a;
    }
    ExpectRefused(Render(arguments), c.Says, output.path());
}

// The least that makes a drawable command line apart from the output, which the test of output
// names adds for each case.
const QStringList Draw = {"--text", "a", "--angle", "0"};

// Positions in the messages count characters from 1, not bytes: in "旋\t轉" the tab is character 2,
// though the ideograph before it takes three bytes in UTF-8. The rows for numbers sit just outside
// the accepted ranges where they can: 0 and 9 for a scale of 1 to 8, 0 and 201 for a point size of
// 1 to 200. A changed limit needs both its rows and their messages changed.
const BadLine kBadLines[] = {
    // The text: one line, no control characters, from one source.
    {"newline_in_text", {"--text", "ab\ncd", "--angle", "0", "-o", "OUT/a.png"}, "has a newline (U+000A) at character 3"},
    {"tab_in_text", {"--text", "旋\t轉", "--angle", "0", "-o", "OUT/a.png"}, "has a tab (U+0009) at character 2"},
    {"escape_in_text", {"--text", "\x1b[31mred", "--angle", "0", "-o", "OUT/a.png"}, "a control character (U+001B) at character 1"},
    {"c1_control_in_text", {"--text", "a\u0085b", "--angle", "0", "-o", "OUT/a.png"}, "a control character (U+0085) at character 2"},
    {"tab_in_text_file", {"--text-file", "IN/tab.txt", "--angle", "0", "-o", "OUT/a.png"}, "has a tab (U+0009) at character 2"},
    {"nul_in_text_file", {"--text-file", "IN/nul.txt", "--angle", "0", "-o", "OUT/a.png"}, "a NUL character (U+0000) at character 3"},
    {"two_lines_in_text_file", {"--text-file", "IN/two-lines.txt", "--angle", "0", "-o", "OUT/a.png"}, "a newline (U+000A) at character 6"},
    {"latin1_text_file", {"--text-file", "IN/latin1.txt", "--angle", "0", "-o", "OUT/a.png"}, "is not UTF-8 (byte 3)"},
    {"missing_text_file", {"--text-file", "IN/none.txt", "--angle", "0", "-o", "OUT/a.png"}, "cannot read the text from"},
    {"text_file_is_a_folder", {"--text-file", "IN/", "--angle", "0", "-o", "OUT/a.png"}, "Is a directory"},
    {"text_and_text_file", {"--text", "a", "--text-file", "IN/tab.txt", "--angle", "0", "-o", "OUT/a.png"}, "give one"},
    {"empty_text_file_name", {"--text-file=", "--angle", "0", "-o", "OUT/a.png"}, "--text-file needs a file name"},
    // Colours.
    {"mistyped_name_lists_nearest", {"--text", "a", "--angle", "0", "--color", "navvy", "-o", "OUT/a.png"}, "'navvy' is not a colour name (nearest: navy"},
    {"mistyped_identifier_lists_nearest", {"--text", "a", "--angle", "0", "--background", "clYelow", "-o", "OUT/a.png"}, "(nearest: clYellow"},
    {"five_hex_digits", {"--text", "a", "--angle", "0", "--color", "#12345", "-o", "OUT/a.png"}, "write #rrggbb or #rgb"},
    {"not_hex", {"--text", "a", "--angle", "0", "--color", "#ggg", "-o", "OUT/a.png"}, "'#ggg' is not a colour"},
    {"transparent_is_no_colour", {"--text", "a", "--angle", "0", "--background", "transparent", "-o", "OUT/a.png"}, "'transparent' is not a colour name"},
    {"colour_name_with_escape", {"--text", "a", "--angle", "0", "--color", "re\x1b]d", "-o", "OUT/a.png"}, "'re\\x1b]d' is not a colour name"},
    // Scale and point size.
    {"scale_zero", {"--text", "a", "--angle", "0", "--scale", "0", "-o", "OUT/a.png"}, "the scale 0 is not between 1 and 8"},
    {"scale_nine", {"--text", "a", "--angle", "0", "--scale", "9", "-o", "OUT/a.png"}, "the scale 9 is not between 1 and 8"},
    {"fractional_scale", {"--text", "a", "--angle", "0", "--scale", "1.5", "-o", "OUT/a.png"}, "'1.5' is not a whole number"},
    {"point_size_zero", {"--text", "a", "--angle", "0", "--point-size", "0", "-o", "OUT/a.png"}, "the point size 0 is not between 1 and 200"},
    {"point_size_too_large", {"--text", "a", "--angle", "0", "--point-size", "201", "-o", "OUT/a.png"}, "not between 1 and 200"},
    {"point_size_with_unit", {"--text", "a", "--angle", "0", "--point-size", "12pt", "-o", "OUT/a.png"}, "'12pt' is not a whole number"},
    // The font family, as a font record holds it.
    {"empty_font", {"--text", "a", "--angle", "0", "--font", "", "-o", "OUT/a.png"}, "the font family is empty"},
    {"font_too_long", {"--text", "a", "--angle", "0", "--font", "Thirty Two Bytes Of A Family Name", "-o", "OUT/a.png"}, "longer than a font record holds"},
    {"font_outside_code_page", {"--text", "a", "--angle", "0", "--font", "Émoji 😀", "-o", "OUT/a.png"}, "code page 950 cannot hold"},
    // The output's name.
    {"jpeg_name", {"--text", "a", "--angle", "0", "-o", "OUT/x.jpg"}, "'" /* the path */},
    {"no_extension", {"--text", "a", "--angle", "0", "-o", "OUT/picture"}, "does not end in .png"},
    {"png_inside_the_name", {"--text", "a", "--angle", "0", "-o", "OUT/x.png.txt"}, "does not end in .png"},
    {"value_for_force_png", {"--text", "a", "--angle", "0", "--force-png=yes", "-o", "OUT/x.png"}, "--force-png takes no value"},
    // Batches.
    {"batch_to_standard_output", {"--batch", "IN/tab.txt", "-o", "-"}, "-o - is not for --batch"},
    {"batch_and_text_both_on_standard_input", {"--batch", "-", "--text-file", "-"}, "both read standard input"},
    {"missing_batch", {"--batch", "IN/none.jsonl"}, "cannot read the batch"},
    {"no_workers", {"--batch", "IN/tab.txt", "-j", "0"}, "the number of workers '0' is not a whole number from 1 to 1024"},
    {"workers_as_word", {"--batch", "IN/tab.txt", "--jobs", "all"}, "the number of workers 'all'"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, RenderScriptBadLineTest, ::testing::ValuesIn(kBadLines),
                         [](const auto &info) { return std::string(info.param.Name); });

// The refusal is compared as a whole line here, while the table above gives only a fragment for
// the same case, as the path is not known until the folder exists.
TEST(RenderScriptTest, AnOutputNameOfAnotherKindIsRefusedUnlessForced) {
    QTemporaryDir folder;
    const RenderRun refused = Render(Draw + QStringList{"-o", folder.filePath("x.jpg")});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err, ("tiltwriter-render: -o: '" + folder.filePath("x.jpg") +
                            "' does not end in .png: the picture is a PNG file (--force-png writes it under that name)\n").toUtf8());
    // The first two names show that the extension is matched without regard to case, so they must
    // pass without the option.
    for (const char *name : {"upper.PNG", "mixed.Png", "forced.jpg"}) {
        const QString file = folder.filePath(name);
        QStringList arguments = Draw + QStringList{"-o", file};
        // Only the .jpg name gets the option; giving it to all three would hide a refusal of
        // upper.PNG or mixed.Png.
        if (QString(name).startsWith("forced")) arguments << "--force-png";
        const RenderRun run = Render(arguments);
        EXPECT_EQ(run.Status, 0) << name << ": " << run.Err.toStdString();
        // ImageOf decodes as PNG whatever the file is called, so this also shows that forced.jpg
        // holds a PNG and not a JPEG. 413 by 413 is the picture's size at scale 1.
        EXPECT_EQ(ImageOf(ReadFile(file)).size(), QSize(413, 413)) << name << " holds no PNG";
    }
}

// ---- text from a file --------------------------------------------------------------------------

TEST(RenderScriptTest, TextFromAFileOrStandardInputIsTheSameAsTextOnTheCommandLine) {
    const QByteArray expected = Drawn({"--text", "旋轉 Tilt", "--angle", "30"});
    // Stops here on an empty result, because the comparisons below would otherwise pass with empty
    // output on both sides.
    ASSERT_FALSE(expected.isEmpty());
    QTemporaryDir folder;
    struct Source {
        const char *Name;
        QByteArray Contents;
    };
    // Each of these must come down to the same eight-or-fewer characters of text: one line ending,
    // LF or CRLF, is dropped from the end, and a byte order mark from the start.
    const Source sources[] = {
        {"final_newline", "旋轉 Tilt\n"},
        {"no_final_newline", "旋轉 Tilt"},
        {"final_crlf", "旋轉 Tilt\r\n"},
        {"byte_order_mark", "\xEF\xBB\xBF旋轉 Tilt\n"},
    };
    for (const Source &source : sources) {
        const QString file = folder.filePath(QString(source.Name) + ".txt");
        WriteFile(file, source.Contents);
        // Whole files are compared, not just pixels, so a leftover mark or line ending would also
        // show in the text chunk that records the string.
        EXPECT_EQ(Drawn({"--text-file", file, "--angle", "30"}), expected) << source.Name << " from a file";
        EXPECT_EQ(Drawn({"--text-file", "-", "--angle", "30"}, source.Contents), expected) << source.Name << " from standard input";
    }
    // Only one final newline goes: the empty line after it is text, a newline that is refused.
    const RenderRun two = Render({"--text-file", "-", "--angle", "30", "-o", "-"}, {.Stdin = "旋轉 Tilt\n\n"});
    // "旋轉 Tilt" is 7 characters. Of the two newlines after it the last is dropped, and the other
    // is left as character 8, the position the message gives.
    EXPECT_EQ(two.Status, 2);
    EXPECT_TRUE(two.Err.contains("the text of standard input has a newline (U+000A) at character 8")) << two.Err.toStdString();
    // An empty file is the empty text: the background alone.
    EXPECT_EQ(Drawn({"--text-file", "-", "--angle", "30"}, ""), Drawn({"--text", "", "--angle", "30"}));
}

// ---- colours -----------------------------------------------------------------------------------

struct ColourCase {
    const char *Name;
    const char *Given;
    const char *Identifier; // the listed colour of the same value
};
// The rows pin how a value is read. #ff0 doubles each digit to #ffff00, which is clYellow. CSS
// green is #008000, equal to clGreen, whereas X11's green is #00ff00.
const ColourCase kColours[] = {
    {"css_red", "red", "clRed"},          {"css_name_in_capitals", "NAVY", "clNavy"},
    {"css_teal", "teal", "clTeal"},       {"css_green_is_css_not_x11", "green", "clGreen"},
    {"css_gray", "gray", "clGray"},       {"six_hex_digits", "#ff0000", "clRed"},
    {"three_hex_digits", "#ff0", "clYellow"}, {"hex_in_capitals", "#C0DCC0", "clMoneyGreen"},
    {"identifier_in_lower_case", "clskyblue", "clSkyBlue"},
};

TEST(RenderScriptTest, ColourNamesAndHexDrawTheColourOfTheIdentifierOfTheSameValue) {
    for (const ColourCase &c : kColours) {
        SCOPED_TRACE(c.Name);
        // As the text's colour, and as the background's, against the identifier of the same value.
        const QByteArray byName = Drawn({"--text", "旋轉字串", "--angle", "45", "--color", c.Given, "--background", "black"});
        // The background is black in both pictures, once by CSS name and once by identifier, so
        // the pixels can differ only if one of the names is read as another value.
        const QByteArray byIdent = Drawn({"--text", "旋轉字串", "--angle", "45", "--color", c.Identifier, "--background", "clBlack"});
        // Images are compared, not files: the text chunks keep "red" and "clRed" as given, so the
        // files differ even when the pixels agree. QImage's comparison does not look at the text.
        EXPECT_EQ(ImageOf(byName), ImageOf(byIdent)) << "text in " << c.Given;
        const QByteArray onName = Drawn({"--text", "旋轉字串", "--angle", "45", "--background", c.Given});
        const QByteArray onIdent = Drawn({"--text", "旋轉字串", "--angle", "45", "--background", c.Identifier});
        EXPECT_EQ(ImageOf(onName), ImageOf(onIdent)) << "background " << c.Given;
        // The chunks say the colours as they were written.
        EXPECT_EQ(ImageOf(byName).text("Font Color"), c.Given);
        EXPECT_EQ(ImageOf(byName).text("Background Color"), "black");
        EXPECT_EQ(ImageOf(onName).text("Background Color"), c.Given);
        // No --color was given for this picture, so the chunk holds the default, by its
        // identifier.
        EXPECT_EQ(ImageOf(onName).text("Font Color"), "clBlack");
    }
    // The values themselves, read from a pixel that only the background covers.
    EXPECT_EQ(ImageOf(Drawn({"--text", "", "--angle", "0", "--background", "#123456"})).pixel(0, 0), qRgb(0x12, 0x34, 0x56));
    // Each digit is doubled, so a becomes AA, b becomes BB and c becomes CC. The empty text leaves
    // pixel (0, 0) to the background, and the three parts differ, so swapped red and blue would
    // show.
    EXPECT_EQ(ImageOf(Drawn({"--text", "", "--angle", "0", "--background", "#abc"})).pixel(0, 0), qRgb(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(ImageOf(Drawn({"--text", "", "--angle", "0", "--background", "rebeccapurple"})).pixel(0, 0), qRgb(0x66, 0x33, 0x99));
}

// ---- scale -------------------------------------------------------------------------------------

class RenderScaleTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early. Form1 is a global, so it is cleared after
    // the delete, lest a later test find a dangling pointer.
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
    }
};

TEST_F(RenderScaleTest, ScaleTwoIsTheFileTheWindowSavesOnAScreenOfRatioTwo) {
    // Set up before the form is created, so that the window meets the ratio of 2 from its first
    // use.
    tw::test::TestPlatform platform(tw::test::WithDevicePixelRatio([] { return 2.0; }));
    Application->CreateForm<TForm1>(&Form1);
    Form1->Show();
    // Lets the events of showing the window be handled before the fields are set and the button is
    // clicked.
    QApplication::processEvents();
    Form1->ComboBox1->ItemIndex = 2; // 45
    Form1->ColorBox1->Selected = clRed;
    Form1->ColorBox2->Selected = clNavy;
    QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
    // A reference to the form's own bitmap, not a copy: it holds the press just made and is valid
    // only while the form lives.
    const TBitmap &surface = *Form1->Image1->Picture;
    // 826 is twice 413. If the ratio did not reach the surface, the comparisons below would be
    // against the wrong picture, so the test ends here.
    ASSERT_EQ(surface.GetWidth(), 826);

    const QByteArray drawn = Drawn({"--text", "旋轉字串", "--angle", "45", "--color", "clRed", "--background", "clNavy", "--scale", "2"});
    EXPECT_EQ(ImageOf(drawn).size(), QSize(826, 826));
    EXPECT_TRUE(ShowsPress(ShownPicture(ImageOf(drawn), 0, 0, 826), {45, clRed, clNavy, 4, 96, 2}));
    // Equal bytes cover the text chunks as well as the pixels, so a file drawn at scale 2 carries
    // nothing the window's file lacks.
    EXPECT_EQ(drawn, Bytes(tw::EncodePicture(surface).Value()));
    // Scale 1 is the default, and naming it leaves no trace in the file.
    EXPECT_EQ(Drawn({"--text", "旋轉字串", "--angle", "45", "--scale", "1"}), Drawn({"--text", "旋轉字串", "--angle", "45"}));
    // The largest scale allowed: 8 times 413 is 3304.
    EXPECT_EQ(ImageOf(Drawn({"--text", "旋轉字串", "--angle", "45", "--scale", "8"})).size(), QSize(3304, 3304));
}

// ---- font and size -----------------------------------------------------------------------------

TEST(RenderScriptTest, APointSizeDrawsTheCellThatSizeMakes) {
    // 48 points at 96 pixels per inch is the 24-point cell at 192.
    const QImage image = ImageOf(Drawn({"--text", "旋轉", "--angle", "30", "--point-size", "48"}));
    // Both ways give the same height: 48 × 96 / 72 = 64 pixels, and 24 × 192 / 72 = 64. The 2 is
    // the number of ideographs in the text.
    EXPECT_TRUE(ShowsPress(ShownPicture(image, 0, 0), {30, clBlack, clWhite, 2, 192}));
    // Giving only --point-size is enough for the face to be named in the chunks too.
    EXPECT_EQ(image.text("Font"), "AR PL UKai TW");
    EXPECT_EQ(image.text("Font Size"), "48");
    // Without --font or --point-size the file is the window's, which names neither.
    const QImage plain = ImageOf(Drawn({"--text", "旋轉字串", "--angle", "30"}));
    EXPECT_TRUE(plain.text("Font").isEmpty());
    EXPECT_TRUE(plain.text("Font Size").isEmpty());
}

TEST(RenderScriptTest, AFontFamilyIsMatchedAsTheWindowMatchesAndAnUnknownOneSaysWhatStoodIn) {
    // An installed TrueType family, by its name in any case: no message, its name in the chunks.
    const RenderRun dejaVu = Render({"--text", "Tilt", "--angle", "0", "--font", "dejavu sans", "-o", "-"});
    EXPECT_EQ(dejaVu.Status, 0);
    EXPECT_TRUE(dejaVu.Err.isEmpty()) << dejaVu.Err.toStdString();
    // The chunk has the family's own spelling, not "dejavu sans" as it was typed.
    EXPECT_EQ(ImageOf(dejaVu.Out).text("Font"), "DejaVu Sans");
    // Guards against a --font that is accepted and named in the chunks but has no effect on the
    // drawing.
    EXPECT_NE(ImageOf(dejaVu.Out), ImageOf(Drawn({"--text", "Tilt", "--angle", "0"}))) << "not drawn in the Kai face";
    // The face that stands in for the press's Kai face, named: the same pixels.
    const RenderRun kai = Render({"--text", "旋轉字串", "--angle", "0", "--font", "AR PL UKai TW", "-o", "-"});
    EXPECT_TRUE(kai.Err.isEmpty()) << kai.Err.toStdString();
    // Only pixels can match here: naming the font adds a chunk that the default file does not
    // have.
    EXPECT_EQ(ImageOf(kai.Out), ImageOf(Drawn({"--text", "旋轉字串", "--angle", "0"})));

    struct Standing {
        const char *Name;
        const char *Family;
    };
    // A family the machine lacks, and one it has only as PostScript outlines, which a record
    // restricted to TrueType never takes.
    for (const Standing &s : {Standing{"unknown_family", "No Such Sans"}, Standing{"not_truetype", "Nimbus Sans"}}) {
        SCOPED_TRACE(s.Name);
        const RenderRun run = Render({"--text", "Tilt 旋轉", "--angle", "0", "--font", s.Family, "-o", "-"});
        // A missing family is no error: the picture is still drawn and the status is 0, with the
        // substitution told on standard error.
        EXPECT_EQ(run.Status, 0);
        const QImage image = ImageOf(run.Out);
        ASSERT_FALSE(image.isNull());
        const QString face = image.text("Font");
        EXPECT_FALSE(face.isEmpty());
        EXPECT_NE(face, s.Family);
        EXPECT_EQ(run.Err, ("tiltwriter-render: no TrueType face of the font family '" + QString(s.Family) +
                            "': drawn in '" + face + "' instead\n").toUtf8());
        // Every character drawn: the Chinese ones from a face that has them.
        EXPECT_GT(InkedPixels(ShownPicture(image, 0, 0), COLORREF(0x00FFFFFF), 0, 206, 206).size(), 200u);
    }
}

TEST(RenderScriptTest, HelpShowsEveryOptionWithAnExample) {
    const RenderRun help = Render({"--help"});
    EXPECT_EQ(help.Status, 0);
    // Each string may stand anywhere in the help, so its layout can change freely, but a renamed
    // option or a reworded example must be changed here too. The doubled backslash in the printf
    // example is a backslash and an n in the help, not a line break.
    for (const char *said : {"--text-file FILE", "--scale N", "--font FAMILY", "--point-size N", "--force-png",
                             "--batch FILE", "-j, --jobs N", "#rrggbb", "rebeccapurple", "\"point_size\": 24",
                             "printf '旋轉字串\\n' | tiltwriter-render --text-file -", "--batch labels.jsonl"})
        EXPECT_TRUE(help.Out.contains(said)) << said;
}

} // namespace
