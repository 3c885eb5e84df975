// The fish and egg ledgers of an installation: the ledger file, its second copy in the global data
// file "lumarind.bin" of the Windows folder, and the display preferences kept there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/ledger_records.h"
#include "model/disk/tank_records.h"
#include "toolbox/types.h"

namespace files {

constexpr i16 kNoFile = -1;
// The global data file that set-up writes into the system root's Windows folder.
constexpr std::string_view kGlobalDataFileName = "lumarind.bin";

// Codes of the ledgers.
constexpr i16 kCodeNoLedgerPlace = 44;        // no system root, or the ledger file cannot be made
constexpr i16 kCodeLedgerNotOpened = 5;       // the new ledger file cannot be opened
constexpr i16 kCodeNoGlobalDataFile = 85;     // lumarind.bin cannot be opened
constexpr i16 kCodeLedgerFileFailed = 88;     // the ledger file cannot be opened or made
constexpr i16 kCodeLedgerPathNotStored = 89;  // 'HTAP' 199 cannot be added
// Stop alerts of registration and unregistration.
constexpr i16 kAlertNoGlobalDataFile = 1088;
constexpr i16 kAlertLedgerFileFailed = 1083;
constexpr i16 kAlertLedgerWriteFailed = 1084;

// Shows an alert (place, code) through the engine's error reporting; returns its answer.
using ReportAlert = std::function<i16(i16 place, i16 code)>;

// The engine's ledgers from registration to unregistration, and the two files that hold them.
struct Ledgers {
    std::vector<disk::Fish_Ledger_Entry> fish;
    std::vector<disk::Egg_Ledger_Entry> eggs;
    i16 global_file = kNoFile;  // "lumarind.bin"
    i16 ledger_file = kNoFile;  // "lumarind.ljn" or where 'HTAP' 199 says
};

// The path of the global data file: "lumarind.bin" in the Windows folder (an existing file of
// that name in any letter case); nothing when there is no system root.
std::optional<std::string> Global_Data_File_Path();

// Creates an empty global data file in the Windows folder (and the folder) when there is none.
// The engine only opens it; the installation step and tests call this. 0, or the manager's error
// (the resource-file manager must be started).
i16 Create_Global_Data_File();

// Opens the global data file: 0 and its number, or the manager's error (-193 when missing).
i16 Open_Global_Data_File(i16& file);

// Opens the ledger file that 'HTAP' 199 of the global data file names. When there is no record, or
// the recorded file cannot be opened, the ledger file at the default place (the install folder)
// is opened, created first when missing, and recorded in 'HTAP' 199. 0, or 88 (file kNoFile).
// The current file is restored.
i16 Open_Ledger_File(i16 global_file, i16& file);

// Stores `record` as 'HTAP' 199 of the global data file and writes the file back in one
// crash-safe step; 89 on failure (the file keeps what it held).
i16 Store_Ledger_Path(const disk::File_Record& record, i16 global_file);

// Opens both files and loads both ledgers into `ledgers`: 0; 85 without a global data file; 88
// when the ledger file cannot be opened (the global data file is closed again). Missing ledgers
// are empty ones. The current file is restored.
i16 Open_Ledger_Files(Ledgers& ledgers);

// Registration's step: Open_Ledger_Files; 85 raises stop alert 1088 with code 2, any other
// failure stop alert 1083 with its code. Returns the code.
i16 Open_Ledgers(Ledgers& ledgers, const ReportAlert& report);

// Loads 'FLDB' 201 / 'ELDB' 203 from the ledger file, else from the global data file (also when
// the ledger file's copy cannot be read). When neither holds a readable ledger it is empty and 3
// is returned.
i16 Load_Fish_Ledger(Ledgers& ledgers);
i16 Load_Egg_Ledger(Ledgers& ledgers);

// Writes the chosen ledgers into the global data file, then into the ledger file, one change to
// each file for all of them that reaches the disk whole or not at all: the new records and a new
// map are appended after the file's stored map and synced, then the header is switched to them
// and synced, so a kill or a failure leaves each file with its old ledgers or the new ones. A
// file grown by such writes to several times what it holds packed (or near where its data
// offsets end) is rewritten whole and packed instead (a new file, synced, renamed over the old).
// Both files are always written, and a ledger that cannot be made into bytes is left out while
// the other is written; the result is the ledger file's failure, else the global data file's,
// else that of making the bytes: 0, the add's error, or 47 when a file could not be written.
i16 Write_Ledgers(const Ledgers& ledgers, bool fish, bool eggs);
// Write_Ledgers of one ledger.
i16 Write_Fish_Ledger(const Ledgers& ledgers);
i16 Write_Egg_Ledger(const Ledgers& ledgers);

// Unregistration's step, before the open tank is closed: `register_tank` enters every fish and
// clutch of the open tank in the ledgers (as they are now: health, age, place), then both ledgers
// are written together (Write_Ledgers) and emptied. Its result; the caller raises stop alert 1084
// on failure.
i16 Close_Ledgers(Ledgers& ledgers, const std::function<void()>& register_tank);

// Closes the ledger file and the global data file.
void Close_Ledger_Files(Ledgers& ledgers);

// Stores the display flags as the first 'LMOp' of the global data file (added as 'LMOp' 200 when
// there is none) and writes the file back in one crash-safe step: 0 or the failure. The current
// file is restored.
i16 Save_Preferences(const Ledgers& ledgers, const disk::Preferences_Record& preferences);

// The place of a ledger entry (code page 932) from the path of its tank or item file: a fish's is
// the file name, a clutch's the whole path, or its file name when the path does not fit.
disk::PlaceField fish_ledger_place(std::string_view path);
disk::PlaceField egg_ledger_place(std::string_view path);

// The id of the fish type whose 'FsTI' is named `species_name`, found through the open-file chain
// (the aquarium file current): 0, or the access layer's code (3 when no file holds it).
i16 Get_Species_Res_Info(std::string_view species_name, i16& id);

// The entries of a fish or a clutch from its stored record, the id of its fish type, the name in
// its header ('FshH' / 'EggH'), its place (fish_ledger_place / egg_ledger_place of the file it
// lives in) and whether it was exported. Every field is filled.
disk::Fish_Ledger_Entry Fill_Fish_Ledger_Entry(const disk::Fish_Info_Record& fish, i16 species,
                                               const disk::Name34& header_name,
                                               const disk::PlaceField& place, i16 exported);
disk::Egg_Ledger_Entry Fill_Egg_Ledger_Entry(const disk::Egg_Info_Record& clutch, i16 species,
                                             const disk::Name34& header_name,
                                             const disk::PlaceField& place, i16 exported);

// Refills the first entry with the same key; false when there is none.
bool Update_Fish_Ledger_Entry(std::vector<disk::Fish_Ledger_Entry>& ledger,
                              const disk::Fish_Ledger_Entry& entry);
bool Update_Egg_Ledger_Entry(std::vector<disk::Egg_Ledger_Entry>& ledger,
                             const disk::Egg_Ledger_Entry& entry);

// Appends an entry: 0, or -108 (ledger unchanged) when memory runs out or the ledger already
// holds as many entries as its 16-bit count can say.
i16 Add_Fish_Ledger_Entry(std::vector<disk::Fish_Ledger_Entry>& ledger,
                          const disk::Fish_Ledger_Entry& entry);
i16 Add_Egg_Ledger_Entry(std::vector<disk::Egg_Ledger_Entry>& ledger,
                         const disk::Egg_Ledger_Entry& entry);

// Refreshes the individual's entry, or adds one when it has none (Register_Fish_Record /
// Register_Egg_Record once the entry is filled): 0 or the add's error.
i16 Register_Fish_Ledger_Entry(std::vector<disk::Fish_Ledger_Entry>& ledger,
                               const disk::Fish_Ledger_Entry& entry);
i16 Register_Egg_Ledger_Entry(std::vector<disk::Egg_Ledger_Entry>& ledger,
                              const disk::Egg_Ledger_Entry& entry);

// Registers many entries into one ledger, one after another, with the same result as
// Register_Fish_Ledger_Entry / Register_Egg_Ledger_Entry for each in turn; each individual is found
// through an index of the ledger built once instead of a search of the whole ledger. Nothing else
// may change the ledger while it lasts.
template <class Entry>
class LedgerRegistration {
  public:
    explicit LedgerRegistration(std::vector<Entry>& ledger);
    // 0, or the add's error (the ledger unchanged).
    i16 add(const Entry& entry);

  private:
    struct KeyHash {
        std::size_t operator()(const disk::Ledger_Key& key) const;
    };
    // Without memory for the index, each entry is found by a search of the ledger.
    void drop_index();

    std::vector<Entry>& ledger_;
    std::unordered_map<disk::Ledger_Key, std::size_t, KeyHash> first_;  // first entry of each key
    bool indexed_ = true;
};
using FishLedgerRegistration = LedgerRegistration<disk::Fish_Ledger_Entry>;
using EggLedgerRegistration = LedgerRegistration<disk::Egg_Ledger_Entry>;

}  // namespace files
