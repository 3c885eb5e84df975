// Lists read and written in the engine's own process, over resource files the test builds: one
// stands for the open aquarium, others for import files.
#pragma once

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/lumarind_api.h"
#include "host/naming_record.h"
#include "host_fixture.h"
#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/world.h"
#include "tank/aquarium_state.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

#include "tests/common/temp_folder.h"

namespace host_test {
constexpr const char* kSpecies = "Glass Danio";

// The output buffer of a call, filled beforehand so that an untouched one shows.
struct Output {
    Output() {
        text.fill('k');
        text.back() = '\0';
    }
    std::string str() const { return text.data(); }
    std::array<char, lumarind_api::kListTextSize> text;
};

inline std::string untouched() {
    return std::string(lumarind_api::kListTextSize - 1, 'k');
}

inline std::pair<int32_t, std::string> read(int32_t source, int32_t kind, int32_t index,
                                            int32_t detail) {
    Output out;
    const int32_t result = List(0, source, kind, index, detail, nullptr, out.text.data());
    return {result, out.str()};
}

inline int32_t write(int32_t kind, int32_t index, int32_t detail, const char* input) {
    Output out;
    return List(0, 0, kind, index, detail, input, out.text.data());
}

// (kind, item, detail, result, text) of a read.
using ReadCase = std::tuple<int32_t, int32_t, int32_t, int32_t, std::string>;

// Each read of source `source` gives its result and text.
inline void expect_reads(const std::vector<ReadCase>& cases, int32_t source = 0) {
    for (const auto& [kind, index, detail, result, text] : cases) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " item " + std::to_string(index) +
                     " detail " + std::to_string(detail));
        EXPECT_EQ(read(source, kind, index, detail), std::make_pair(result, text));
    }
}

// Resource files of the test's own: a stand-in for the open aquarium and an import file.
class ListFiles : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        folder_ = test_support::make_temp_folder("lumarind-lists-");
        ASSERT_FALSE(folder_.empty());
        toolbox::Init_Res_Manager();
    }
    void TearDown() override {
        model::World& w = model::world();
        while (w.eggs.count() > 0) w.eggs.remove(0);
        while (w.species.count() > 0) w.species.remove(0);
        while (w.plants.count() > 0) w.plants.remove(0);
        while (w.plant_types.count() > 0) w.plant_types.remove(0);
        w.accessories.clear();
        w.foods.clear();
        w.drugs.clear();
        w.sickness_count = 0;
        while (w.tablets.count() > 0) w.tablets.remove(0);
        while (w.processes.count() > 0) w.processes.remove(0);
        w.aquarium = model::Aquarium_Record{};
        w.heater = model::Heater_Record{};
        w.light = model::Light_Record{};
        w.food_timer = model::Food_Timer_Record{};
        tank::Reset_Aquarium_File_Record();
        host::Reset_Naming_Record();
        toolbox::Close_Res_Manager();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        HostFixture::TearDown();
    }

    i16 new_file(const std::string& name) {
        const std::string path = (folder_ / name).string();
        toolbox::Create_Res_File(std::string_view(path));
        const i16 file = toolbox::Open_Res_File(std::string_view(path));
        EXPECT_GE(file, 0);
        toolbox::Get_Res_Error();
        return file;
    }
    void add(i16 file, toolbox::Res_Type type, i16 id, const std::vector<u8>& data,
             std::string_view name = "") {
        toolbox::CurrentResFile current(file);
        toolbox::Mem_Handle h = toolbox::New_Handle(static_cast<i32>(data.size()));
        std::memcpy(*h, data.data(), data.size());
        std::array<u8, 256> pname{};
        pname[0] = static_cast<u8>(name.size());
        std::memcpy(pname.data() + 1, name.data(), name.size());
        toolbox::Add_Res(h, type, static_cast<u16>(id), pname.data());
        ASSERT_EQ(toolbox::Get_Res_Error(), 0);
    }
    void add_header(i16 file, toolbox::Res_Type type, i16 id, const std::string& name,
                    const std::string& mother = "", const std::string& father = "") {
        disk::Fish_Header_Record h;
        h.name = *disk::Name34::from(name);
        h.momName = *disk::Name34::from(mother);
        h.dadName = *disk::Name34::from(father);
        add(file, type, id, disk::pack(h));
    }
    void add_species(i16 file) {
        disk::SpeciesHeaderDisk species;
        species.name = *disk::HeaderName::from(kSpecies);
        species.picture_id = 1400;
        add(file, disk::SpeciesHeaderDisk::kType, 1400, disk::pack(species), kSpecies);
    }

    // A test's aquarium file, made the open aquarium.
    i16 open_tank() {
        // The engine's own file is always opened first; an aquarium is never the first file.
        new_file("engine.rez");
        const i16 tank = new_file("tank.lmn");
        tank::Aquarium_File_Record().file_ref = tank;
        tank::Aquarium_File_Record().path = *disk::Name256::from(tank_path());
        return tank;
    }
    std::string tank_path() const { return (folder_ / "tank.lmn").string(); }
    // The places of the alerts shown so far, as "[6000.27]" for stop alert 1027, and forgets them.
    std::vector<std::string> take_alerts() {
        std::vector<std::string> places;
        for (const Received& r : received_copy()) {
            if (r.message != lumarind_api::HOST_MSG_ALERT) continue;
            const size_t at = r.text.find("[600");
            places.push_back(at == std::string::npos
                                 ? r.text
                                 : r.text.substr(at, r.text.find(']', at) + 1 - at));
        }
        std::lock_guard guard(received_mutex);
        received.clear();
        return places;
    }

    std::filesystem::path folder_;
};

}  // namespace host_test
