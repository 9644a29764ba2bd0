#pragma once

#include "tools/ToolPanel.h"

#include <array>

namespace tovel {

class DropDown;
class Label;
class Platform;

// The GPA calculator panel (`GPACalculator`): a credit-weighted grade-point average over up to
// eight courses, each row a choice of credit hours and a grade.
class GpaPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int rowCount = 8;

    explicit GpaPanel(Platform& platform, QGraphicsItem* parent = nullptr);

    // The average of the rows as chosen now: the handler `fun` of a tap on but.
    void compute();

private:
    std::array<DropDown*, rowCount> hours_{};
    std::array<DropDown*, rowCount> grades_{};
    Label* average_ = nullptr; // `GPA`
    // What the last taps stored for each row (row 1 first; `h` and `m`). NaN stands for a row
    // not set yet: it counts as no number in the sums, and no choice of the lists is worth NaN.
    std::array<double, rowCount> storedHours_;
    std::array<double, rowCount> storedPoints_;
};

} // namespace tovel
