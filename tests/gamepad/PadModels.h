#pragma once

#include <windows.h>

#include <ostream>
#include <string_view>
#include <vector>

// A pad as the system shows it to programs: its vendor and product and its report descriptor's
// input report, as real pads of each family give them. The virtual pad adds the report that the
// tests feed it through.
struct PadModel {
    const char* name;
    USHORT vendor, product;
    std::vector<BYTE> descriptor; // one application collection, ending with its End Collection
    BYTE inputReport;             // the number of its input report, 0 where its reports have none
    USHORT inputSize;             // the input report's bytes, with its number where it has one
    USHORT confirm, start;        // what the pad's maker meant as confirm and start; 0: none
    USHORT highestButton;
    bool hat; // a D-pad of its own, else the D-pad moves the left stick's axes
};

// The Xbox-style pad that Wine's XInput driver shows for an Xbox 360 pad.
const PadModel& XInputStylePad();

// Every family that the launcher knows, and a generic pad; a model by its name, or nullptr.
const std::vector<PadModel>& PadFamilies();
const PadModel* PadFamily(std::string_view name);

// The number of the output report that the tests feed a virtual pad through, which none of the
// models' own reports has, and the model's descriptor with that report added: its data is the
// input report as the pad sends it, with its number where it has one.
inline constexpr BYTE kFeedReport = 0x4B;
std::vector<BYTE> FedDescriptor(const PadModel& model);

// A model by its name in the tests' messages.
inline void PrintTo(const PadModel& model, std::ostream* out)
{
    *out << model.name;
}
