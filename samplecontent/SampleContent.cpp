#include "samplecontent/SampleContent.h"

#include "samplecontent/SamplePdf.h"

#include "common/UrlVariables.h"

#include <array>
#include <stdexcept>

namespace tovel {

namespace {

// What each course holds: its text books by name, then how many solution manuals and note
// books. The spread gives courses with an empty section, with one page of rows (exactly six in
// Machinery), with a second page (exactly seven in Machines), and with up to twenty files.
struct Plan {
    std::string_view listFile;
    std::array<std::string_view, 2> books;
    int solutions;
    int notes;
};

constexpr std::array<Plan, 54> plans{{
    {"Vibrations.txt",
     {"Mechanical Vibrations, 5th ed. (Rao)",
      "Theory of Vibration with Applications, 5th ed. (Thomson)"},
     2,
     5},
    {"Control.txt",
     {"Modern Control Engineering, 5th ed. (Ogata)", "Control Systems Engineering, 7th ed. (Nise)"},
     3,
     6},
    {"Machinery.txt", {"Theory of Machines and Mechanisms, 5th ed. (Uicker)"}, 1, 4},
    {"Machines.txt", {"Electric Machinery Fundamentals, 5th ed. (Chapman)"}, 2, 4},
    {"Numerical.txt",
     {"Numerical Methods for Engineers, 7th ed. (Chapra & Canale)",
      "Applied Numerical Methods with MATLAB, 4th ed. (Chapra)"},
     2,
     8},
    {"Heat Transfer I.txt",
     {"Heat and Mass Transfer, 5th ed. (Cengel & Ghajar)",
      "Fundamentals of Heat and Mass Transfer, 7th ed. (Incropera)"},
     4,
     10},
    {"Heat Transfer II.txt", {"Fundamentals of Heat and Mass Transfer, 7th ed. (Incropera)"}, 0, 3},
    {"Design II.txt",
     {"Shigley's Mechanical Engineering Design, 10th ed. (Budynas & Nisbett)"},
     3,
     6},
    {"Design I.txt",
     {"Shigley's Mechanical Engineering Design, 10th ed. (Budynas & Nisbett)",
      "Machine Elements in Mechanical Design, 6th ed. (Mott)"},
     3,
     15},
    {"Hvac I.txt", {"Heating, Ventilating, and Air Conditioning, 6th ed. (McQuiston)"}, 0, 2},
    {"Refrigeration.txt", {"Refrigeration & Air Conditioning, 2nd ed. (Stoecker & Jones)"}, 1, 0},
    {"Internal Combustion.txt", {"Internal Combustion Engine Fundamentals (Heywood)"}, 0, 5},
    {"Turbo Machines.txt",
     {"Fluid Mechanics and Thermodynamics of Turbomachinery, 7th ed. (Dixon & Hall)"},
     1,
     3},
    {"Measurements.txt", {"Mechanical Measurements, 6th ed. (Beckwith)"}, 0, 0},
    {"Manufacturing.txt",
     {"Manufacturing Engineering and Technology, 7th ed. (Kalpakjian)",
      "Fundamentals of Modern Manufacturing, 4th ed. (Groover)"},
     2,
     9},
    {"Materials.txt", {"Materials Science and Engineering, 9th ed. (Callister)"}, 2, 6},
    {"Matlab.txt", {"MATLAB: An Introduction with Applications, 5th ed. (Gilat)"}, 1, 4},
    {"Noise.txt", {"Engineering Noise Control, 4th ed. (Bies & Hansen)"}, 0, 2},
    {"Energy Conversion.txt", {"Principles of Energy Conversion, 2nd ed. (Culp)"}, 0, 4},
    {"Fluid II.txt", {"Fluid Mechanics, 7th ed. (White)"}, 2, 5},
    {"Strength II.txt", {"Mechanics of Materials, 8th ed. (Hibbeler)"}, 2, 4},
    {"Statics.txt",
     {"Engineering Mechanics: Statics, 13th ed. (Hibbeler)",
      "Vector Mechanics for Engineers: Statics, 10th ed. (Beer)"},
     4,
     8},
    {"Dynamics.txt", {"Engineering Mechanics: Dynamics, 13th ed. (Hibbeler)"}, 4, 7},
    {"Thermodynamics.txt",
     {"Thermodynamics: An Engineering Approach, 8th ed. (Cengel & Boles)"},
     4,
     12},
    {"Thermodynamics II.txt",
     {"Thermodynamics: An Engineering Approach, 8th ed. (Cengel & Boles)",
      "Fundamentals of Engineering Thermodynamics, 7th ed. (Moran)"},
     2,
     4},
    {"Electrical.txt", {"Electric Circuits, 10th ed. (Nilsson & Riedel)"}, 2, 3},
    {"Strength I.txt",
     {"Mechanics of Materials, 8th ed. (Hibbeler)", "Mechanics of Materials, 7th ed. (Beer)"},
     3,
     13},
    {"Fluid I.txt",
     {"Fundamentals of Fluid Mechanics, 7th ed. (Munson)", "Fluid Mechanics, 7th ed. (White)"},
     3,
     6},
    {"Engineering Drawing.txt",
     {"Technical Drawing with Engineering Graphics, 15th ed. (Giesecke)"},
     0,
     6},
    {"C.txt", {"C++ How to Program, 9th ed. (Deitel)"}, 1, 8},
    {"Machines Drawing.txt", {"Machine Drawing, 3rd ed. (Narayana)"}, 0, 2},
    {"Engineering Workshop.txt", {}, 0, 4},
    {"Electrical Lab.txt", {}, 0, 6},
    {"Thermodynamics Lab.txt", {}, 1, 8},
    {"Fluid Lab.txt", {}, 0, 5},
    {"Strength Lab.txt", {}, 1, 4},
    {"Control Lab.txt", {}, 0, 3},
    {"Measurements Lab.txt", {}, 0, 7},
    {"Heat Lab.txt", {}, 1, 5},
    {"Machines Lab.txt", {}, 0, 2},
    {"Vibrations Lab.txt", {}, 0, 1},
    {"Calculus I.txt",
     {"Calculus: Early Transcendentals, 8th ed. (Stewart)", "Thomas' Calculus, 13th ed. (Thomas)"},
     4,
     9},
    {"Calculus II.txt", {"Calculus: Early Transcendentals, 8th ed. (Stewart)"}, 3, 6},
    {"Calculus III.txt", {"Calculus: Early Transcendentals, 8th ed. (Stewart)"}, 2, 3},
    {"Differential.txt",
     {"Elementary Differential Equations and Boundary Value Problems, 10th ed. (Boyce & DiPrima)"},
     2,
     5},
    {"Partial.txt", {"Partial Differential Equations for Scientists and Engineers (Farlow)"}, 0, 3},
    {"Chemistry Lab.txt", {}, 0, 6},
    {"Chemistry.txt", {"Chemistry, 12th ed. (Chang & Goldsby)"}, 2, 6},
    {"Arabic 100.txt", {"Arabic 100 course reader"}, 0, 3},
    {"English 100.txt", {"English 100 course pack"}, 0, 5},
    {"Technical Writing.txt", {"Technical Communication, 14th ed. (Markel)"}, 0, 4},
    {"Physics Lab.txt", {}, 0, 8},
    {"Physics I.txt",
     {"Fundamentals of Physics, 10th ed. (Halliday, Resnick & Walker)",
      "Physics for Scientists and Engineers, 9th ed. (Serway & Jewett)"},
     4,
     10},
    {"Physics II.txt", {"Fundamentals of Physics, 10th ed. (Halliday, Resnick & Walker)"}, 3, 8},
}};

constexpr std::array<std::string_view, 3> sectionPrefixes{"TB", "SM", "NB"};
constexpr std::string_view sampleFile = "files/sample.pdf";

const Plan& planFor(std::string_view listFile) {
    for (const Plan& plan : plans) {
        if (plan.listFile == listFile)
            return plan;
    }
    throw std::logic_error("no sample plan for " + std::string(listFile));
}

bool isLab(std::string_view title) {
    return title.ends_with("Lab") || title.ends_with("Workshop");
}

// The folder of a course's files: its title, spaces kept, so that addresses with spaces
// are served as well.
std::string folderOf(const CourseRecord& course) {
    return "files/" + std::string(course.title);
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string coursePdf(const CourseRecord& course, const std::string& name) {
    SamplePdf pdf;
    pdf.addPage({std::string(course.title),
                 {name, "", "A sample course file of TovelApp's library.",
                  "The makers replace it with the real file for this course."}});
    return pdf.bytes();
}

// Large enough that the download row shows its bar moving; all text, so it stays a
// plain, valid file.
std::string largeSamplePdf() {
    constexpr int pages = 600;
    SamplePdf pdf;
    for (int page = 1; page <= pages; ++page) {
        SamplePdf::Page sheet{"TovelApp sample download", {}};
        sheet.lines.push_back("Page " + std::to_string(page) + " of " + std::to_string(pages));
        sheet.lines.emplace_back();
        for (int line = 1; line <= 40; ++line) {
            sheet.lines.push_back("Line " + std::to_string(line) +
                                  ": this file shows a download in progress, with its "
                                  "percentage and bar.");
        }
        pdf.addPage(std::move(sheet));
    }
    return pdf.bytes();
}

} // namespace

SampleContent::SampleContent(std::string baseUrl)
    : baseUrl_(std::move(baseUrl)) {
    if (!baseUrl_.ends_with('/'))
        baseUrl_ += '/';
}

std::string SampleContent::listValue(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '%' || c == '&' || c == '+') {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string SampleContent::addressSegment(std::string_view text) {
    return percentEncode(text);
}

std::string SampleContent::address(std::string_view folder, std::string_view file) const {
    std::string out = baseUrl_;
    std::size_t start = 0;
    const std::string path = std::string(folder) + '/' + std::string(file);
    while (true) {
        const std::size_t slash = path.find('/', start);
        out += addressSegment(path.substr(start, slash - start));
        if (slash == std::string::npos)
            return out;
        out += '/';
        start = slash + 1;
    }
}

std::vector<SampleContent::Course> SampleContent::courses() const {
    std::vector<Course> out;
    for (const CourseRecord& record : tovel::courses()) {
        const Plan& plan = planFor(record.listFile);
        Course course{&record, {}};
        const bool lab = isLab(record.title);
        for (std::size_t i = 0; i < plan.books.size() && !plan.books[i].empty(); ++i)
            course.sections[0].push_back(
                {std::string(plan.books[i]), "Textbook " + std::to_string(i + 1) + ".pdf"});
        for (int i = 1; i <= plan.solutions; ++i) {
            if (lab) {
                course.sections[1].push_back({"Sample lab report " + std::to_string(i),
                                              "Lab report " + std::to_string(i) + ".pdf"});
                continue;
            }
            const std::string from = std::to_string(4 * i - 3);
            const std::string to = std::to_string(4 * i);
            course.sections[1].push_back({"Solutions manual, chapters " + from + "\u2013" + to,
                                          "Solutions chapters " + from + "-" + to + ".pdf"});
        }
        for (int i = 1; i <= plan.notes; ++i) {
            const std::string n = std::to_string(i);
            if (lab) {
                course.sections[2].push_back(
                    {"Lab sheet, experiment " + n, "Experiment " + n + ".pdf"});
            } else if (i == plan.notes && i >= 5) {
                course.sections[2].push_back({"Final exam review sheet", "Exam review.pdf"});
            } else {
                course.sections[2].push_back(
                    {"Lecture notes, week " + n, "Lecture notes week " + n + ".pdf"});
            }
        }
        out.push_back(std::move(course));
    }
    return out;
}

std::string SampleContent::listFile(const Course& course) const {
    const std::string folder = folderOf(*course.record);
    std::string out;
    for (std::size_t s = 0; s < sectionPrefixes.size(); ++s) {
        const std::string prefix(sectionPrefixes[s]);
        const auto& entries = course.sections[s];
        // Lines end with a line feed alone: the app would keep a carriage return in the value.
        out += (out.empty() ? "" : "&") + prefix +
               "NumberOfLinks=" + std::to_string(entries.size()) + '\n';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string stem = '&' + prefix + "Link" + std::to_string(i + 1);
            // The address is a complete address with its spaces already escaped ("%20"); the
            // app undoes one layer of escapes when it reads the list, so the "%" is escaped
            // once more here.
            out += stem + "name=" + listValue(entries[i].name) + '\n';
            out += stem + "url=" + listValue(address(folder, entries[i].file)) + '\n';
        }
    }
    return out;
}

std::string SampleContent::indexPage() const {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>TovelApp</title>\n"
                      "<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;"
                      "padding:0 1em;line-height:1.5;color:#222}"
                      "h1{color:#1d4e89}li{margin:.1em 0}</style>\n</head>\n<body>\n"
                      "<h1>TovelApp</h1>\n"
                      "<p>TovelApp gathers the course material that engineering students share: "
                      "text books, solution manuals and note books for 54 courses, with a GPA "
                      "calculator, an interpolator, steam tables and quick links on the side.</p>\n"
                      "<p>This server feeds the app: it keeps each course's list of files, the "
                      "files themselves, and the sign-ups and study-group requests that students "
                      "send from the app.</p>\n<h2>Course lists</h2>\n";
    for (const SubjectRecord& record : subjects()) {
        out += "<h3>" + htmlEscaped(record.title) + "</h3>\n<ul>\n";
        for (const CourseRecord& course : tovel::courses()) {
            if (course.subject != record.subject)
                continue;
            out += "<li><a href=\"TovelApp/" + addressSegment(course.listFile) + "\">" +
                   htmlEscaped(course.title) + "</a></li>\n";
        }
        out += "</ul>\n";
    }
    out += "<p><a href=\"" + std::string(sampleFile) +
           "\">A sample download</a></p>\n"
           "</body>\n</html>\n";
    return out;
}

std::vector<SampleContent::File> SampleContent::files() const {
    std::vector<File> out;
    for (const Course& course : courses()) {
        out.push_back({"TovelApp/" + std::string(course.record->listFile), listFile(course)});
        const std::string folder = folderOf(*course.record);
        for (const auto& section : course.sections) {
            for (const Entry& entry : section)
                out.push_back({folder + '/' + entry.file, coursePdf(*course.record, entry.name)});
        }
    }
    out.push_back({std::string(sampleFile), largeSamplePdf()});
    out.push_back({"index.html", indexPage()});
    return out;
}

} // namespace tovel
