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

// Saturated water by temperature or by pressure, from the tables packaged in Steam.txt: a
// value that stands in a table shows its row as printed, any other value inside the table's
// span is interpolated between the two rows around it.
class SteamTables : public ToolPanel {
    Q_OBJECT
public:
    explicit SteamTables(Platform& platform, QGraphicsItem* parent = nullptr);

    // Completions of the two reads of Steam.txt: the table by temperature, by pressure.
    void onLoaded(const UrlVariables& variables);
    void onLoaded44(const UrlVariables& variables);
    // The look-up behind but.
    void fun22();

private:
    // One table's thirteen lists, in the order of the file's columns.
    using Table = std::array<QStringList*, steamColumnCount>;

    static void fill(const Table& table, int& count, const std::string* value);
    // The texts of the thirteen lines for a value that no row holds.
    static std::array<QString, steamColumnCount> interpolated(const Table& table, int count,
                                                              double x);

    TextField* inp = nullptr;
    DropDown* cbproperty = nullptr;
    Label* out = nullptr;
    VariablesLoader* script22 = nullptr;
    VariablesLoader* script44 = nullptr;

    QStringList Tempreture, Pressure, VFluid, VGas, UFluid, UGas, Ufg, HFluid, HGas, Hfg, SFluid,
        SGas, Sfg;
    QStringList Tempreture2, Pressure2, VFluid2, VGas2, UFluid2, UGas2, Ufg2, HFluid2, HGas2, Hfg2,
        SFluid2, SGas2, Sfg2;
    int counter = 0;
    int counter2 = 0;

    const Table dat{&Tempreture, &Pressure, &VFluid, &VGas,   &UFluid, &Ufg, &UGas,
                    &HFluid,     &Hfg,      &HGas,   &SFluid, &Sfg,    &SGas};
    const Table dat2{&Pressure2, &Tempreture2, &VFluid2, &VGas2,   &UFluid2, &Ufg2, &UGas2,
                     &HFluid2,   &Hfg2,        &HGas2,   &SFluid2, &Sfg2,    &SGas2};
};

} // namespace tovel
