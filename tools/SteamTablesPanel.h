#pragma once

#include "common/UrlVariables.h"
#include "tools/SteamTableText.h"
#include "tools/ToolPanel.h"

#include <QStringList>

#include <array>

namespace tovel {

class DropDown;
class Label;
class Platform;
class TextField;
class VariablesLoader;

// The steam tables panel (`SteamTables`): saturated water by temperature or by pressure, from
// the tables packaged in Steam.txt. A value that stands in a table shows its row as printed,
// any other value inside the table's span is interpolated between the two rows around it.
class SteamTablesPanel : public ToolPanel {
    Q_OBJECT
public:
    explicit SteamTablesPanel(Platform& platform, QGraphicsItem* parent = nullptr);

    // Completions of the two reads of Steam.txt (`onLoaded`, `onLoaded44`): the variable dat
    // holds the table by temperature, dat2 the table by pressure.
    void takeTableByTemperature(const UrlVariables& variables);
    void takeTableByPressure(const UrlVariables& variables);
    // The look-up of what `inp` holds in the chosen table: the handler `fun22` of a tap on but.
    void lookUp();

private:
    static void fill(SteamColumns& table, const std::string* value);
    // The texts of the thirteen lines for a value that no row holds.
    static std::array<QString, steamColumnCount> interpolated(const SteamColumns& table, double x);

    TextField* input_ = nullptr;      // `inp`
    DropDown* tableChoice_ = nullptr; // `cbproperty`
    Label* result_ = nullptr;         // `out`
    // The two reads, named `script22` and `script44`.
    VariablesLoader* temperatureRead_ = nullptr;
    VariablesLoader* pressureRead_ = nullptr;

    // Each column a list of its texts, as the file writes them; column 0 is the key.
    SteamColumns byTemperature_;
    SteamColumns byPressure_;
};

} // namespace tovel
