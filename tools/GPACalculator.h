#pragma once

#include "tools/ToolPanel.h"

#include <array>

namespace tovel {

class DropDown;
class Label;
class Platform;

// A credit-weighted grade-point average over up to eight courses, each row a choice of
// credit hours and a grade.
class GPACalculator : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int rowCount = 8;

    explicit GPACalculator(Platform& platform, QGraphicsItem* parent = nullptr);

    // The compute handler behind but.
    void fun();

private:
    std::array<DropDown*, rowCount> hours_{};
    std::array<DropDown*, rowCount> grades_{};
    Label* GPA = nullptr;
    // What the last taps stored for each row (row 1 first). NaN stands for a row not set yet:
    // it counts as no number in the sums, and no choice of the lists is worth NaN.
    std::array<double, rowCount> h;
    std::array<double, rowCount> m;
};

} // namespace tovel
