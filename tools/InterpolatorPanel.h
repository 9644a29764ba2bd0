#pragma once

#include "tools/ToolPanel.h"

namespace tovel {

class Label;
class Platform;
class View;

// The interpolator panel (`InterpolatorMenu`): two-point linear interpolation with a number pad
// of its own. A tap on one of the five inputs makes it the one the pad writes into, and the
// compute key reads the line through (x1, y1) and (x2, y2) at x, to seven decimals. Every
// key's handler is registered under its name (`fun1` to `fun9`, `fun0`, `fun00`, `fund`,
// `clears`, `funss`; `highl`, `high2`, `hight1` to `hight3`).
class InterpolatorPanel : public ToolPanel {
    Q_OBJECT
public:
    explicit InterpolatorPanel(Platform& platform, QGraphicsItem* parent = nullptr);

    // value rounded to that many decimals, a half going toward positive infinity; NaN and the
    // infinities pass unchanged (`setPrecision`).
    static double roundToDecimals(double value, int decimals);

private:
    // The input that active names, or null when it names none.
    Label* activeInput() const;
    void append(const QString& text);
    void compute();

    Label* result_ = nullptr;          // `xxx`
    Label* activeInputName_ = nullptr; // `active`: the name of the input the pad writes into
    View* marker_ = nullptr;           // `Highlight`, over the active input
};

} // namespace tovel
