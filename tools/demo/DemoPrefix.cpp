#include "tools/demo/DemoPrefix.h"

#include "host/text/Text.h"
#include "landscapes/Verification.h"
#include "tools/demo/PrefixBuilder.h"
#include "tools/demo/RealFiles.h"

namespace voltisk {

namespace {

// A texture as the simulator's are made, at the smallest size: 4 x 4 pixels in DXT1, 136 bytes.
std::string texture() {
    std::string dds = "DDS ";
    for (uint32_t field : {124u, 0x1007u, 4u, 4u, 8u, 0u, 1u})
        put32(dds, field);
    dds.append(44, '\0');
    put32(dds, 32);
    put32(dds, 0x4); // a FourCC follows
    dds += "DXT1";
    dds.append(20, '\0');
    put32(dds, 0x1000);
    dds.append(16, '\0');
    return dds + std::string(8, '\x55');
}

void landscape(PrefixBuilder& b, const std::string& dir, const std::string& name, const std::string& version,
               int width, int height, const std::vector<std::string>& airports) {
    const std::string d = dir + "\\" + name;
    b.file(d + "\\" + name + ".ini", "[General]\r\nVersion=" + version + "\r\nName=" + name + "\r\n");
    for (const char* ext : {".trn", ".cup", ".fha", ".obj", ".tdm", ".tha"})
        b.file(d + "\\" + name + ext, "data");
    b.file(d + "\\" + name + ".apt", airportFile(airports));
    b.bmp(d + "\\" + name + ".bmp", width, height);
    for (const auto& a : airports) {
        b.file(d + "\\Airports\\" + a + "G.c3d", "g");
        b.file(d + "\\Airports\\" + a + "O.c3d", "o");
    }
    for (int c = 0; c < width / 64; ++c)
        for (int r = 0; r < height / 64; ++r) {
            b.file(d + "\\Textures\\t" + tileCode(c, r) + ".dds", texture());
            b.file(d + "\\ForestMaps\\" + tileCode(c, r) + ".for", std::string(64, 'f'));
            b.file(d + "\\HeightMaps\\h" + tileCode(c, r) + ".tr3", std::string(100, 'h'));
        }
    b.file(d + "\\Textures\\empty.dds", texture());
}

// A task's turn points: the first and last an airfield of the landscape, as the planner makes a
// task start and end on one.
std::vector<PlanTurnPoint> task(const std::vector<std::string>& names) {
    std::vector<PlanTurnPoint> points;
    for (size_t i = 0; i < names.size(); ++i)
        points.push_back({names[i], i == 0 || i + 1 == names.size(), 10000.0 + 7000 * i, 20000.0 + 3000 * i,
                          450.0 + 100 * i});
    return points;
}

PlanFile plan(const std::string& landscape, const std::vector<std::string>& points, const std::string& glider,
              const std::string& gliderClass) {
    PlanFile plan;
    plan.landscape = landscape;
    plan.turnPoints = task(points);
    plan.glider = glider;
    plan.gliderClass = gliderClass;
    return plan;
}

} // namespace

void condor3Landscape(PrefixBuilder& b, const std::string& landscapes, const std::string& name, int width,
                      int height, const std::vector<std::string>& airports) {
    const std::string d = landscapes + "\\" + name;
    const int columns = width / 64, rows = height / 64;
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    // Condor 3's landscape tools add RealtimeShading (intercipere/Condor3-Brandenburg,
    // Werkzeuge/bb_grunddateien.py)
    b.file(d + "\\" + name + ".ini", "[General]\r\nVersion=1.0\r\nRealtimeShading=1\r\n");
    // the files the simulator's loader reads, shaped as docs/TERRAIN_FORMAT.md (dlpgithub/condor3-mod)
    // gives them: the terrain, the planner's map of its size, the thermal map of three bytes a cell
    b.file(d + "\\" + name + ".trn", condor3Terrain(w, h));
    b.file(d + "\\" + name + ".bmp", condor3MapImage(width, height));
    b.file(d + "\\" + name + ".tm3", condor3ThermalMap(w, h));
    // an airspace in OpenAir text and its hash (index 0), as the landscape editor writes them
    // (section 4.9: a zone of that form was drawn and announced in the simulator)
    const std::string air = "* " + name + "\r\nAC D\r\nAN " + name + " CTR\r\nAL GND\r\nAH FL 65\r\n" +
                            "V X=52:56:30 N 012:23:30 E\r\nDC 2\r\n";
    b.file(d + "\\" + name + ".air", air);
    b.file(d + "\\" + name + ".aha", std::to_string(condor3Hash(air, 0)) + "\r\n");
    b.file(d + "\\" + name + ".obj", ""); // no world objects: the file may be empty
    // the turn points in SeeYou's CUP text, a header line first (section 4.10)
    std::string cup = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
    for (const std::string& a : airports)
        cup += "\"" + utf8ToWindows1252(a) + "\"," + utf8ToWindows1252(a) +
               ",DE,5256.500N,01223.500E,40.0m,5,090,800.0m,123.500,\r\n";
    b.file(d + "\\" + name + ".cup", cup);
    b.file(d + "\\" + name + ".apt", airportFile(airports));
    for (const auto& a : airports) {
        b.file(d + "\\Airports\\" + a + "G.c3d", "C3D");
        b.file(d + "\\Airports\\" + a + "O.c3d", "C3D");
    }
    // Each tile's texture, forest map and height map under the three-digit names, the first tile's
    // 22.5 m height map as the airport tiles have one (Slovenia3: 63 of 2 880), autogen on every
    // other tile; .tha and .fha hold a line per tile, the hash of the .tr3f where there is one
    // (sections 4.2 and 4.7), .oha a line per tile with the MD5 of its autogen where it has one
    // (section 7.2).
    std::string tha, fha, oha;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const std::string code = wideTileCode(c, r);
            const uint32_t index = static_cast<uint32_t>(rows * c + r);
            b.file(d + "\\Textures\\t" + code + ".dds", condor3Texture(4));
            const std::string forest = condor3ForestMap(c, r);
            b.file(d + "\\ForestMaps\\" + code + ".for", forest);
            fha += condor3HashLine(c, r, condor3Hash(forest, index));
            const std::string heights = condor3HeightMap(c, r);
            b.file(d + "\\HeightMaps\\h" + code + ".tr3", heights);
            if (c == 0 && r == 0) {
                const std::string fine = condor3FineHeightMap(c, r);
                b.file(d + "\\HeightMaps\\22.5m\\h" + code + ".tr3f", fine);
                tha += condor3HashLine(c, r, condor3Hash(fine, index));
            } else {
                tha += condor3HashLine(c, r, condor3Hash(heights, index));
            }
            std::string autogen;
            if ((c + r) % 2 == 0) {
                autogen = "C3D" + name + code;
                b.file(d + "\\Autogen\\o" + code + ".c3d", autogen);
            }
            oha += condor3AutogenLine(c, r, autogen);
        }
    b.file(d + "\\" + name + ".tha", tha);
    b.file(d + "\\" + name + ".fha", fha);
    b.file(d + "\\" + name + ".oha", oha);
    b.file(d + "\\Textures\\empty.dds", condor3EmptyTexture());
}

void buildCondor3Installation(PrefixBuilder& b, const std::string& install, const std::string& userName) {
    // the key, its last pilot (the folder in Documents\\Condor3\\Pilots: dlpgithub/condor3-mod,
    // docs/TERRAIN_FORMAT.md, section 9.1) and the URL protocol, and nothing more: no other value
    // is publicly known
    b.setString(RegRoot::CurrentUser, "Software\\Condor3", "InstallDir", install);
    b.setString(RegRoot::CurrentUser, "Software\\Condor3", "LastPlayer", "Lefèvre_Ann");
    b.setString(RegRoot::ClassesRoot, "cndr3\\shell\\open\\command", "",
                "\"" + install + "\\Condor.exe\" \"%1\"");
    // the installation folder (Condor3-Brandenburg, Werkzeuge/config.py; installation studies)
    b.file(install + "\\Condor.exe", windowsProgram(3, 1, 0, 0));
    b.file(install + "\\CondorDedicated.exe", windowsProgram(3, 1, 0, 0));
    b.file(install + "\\NaviCon.dll", windowsProgram(3, 1, 0, 0));
    for (const char* settings : {"UDP.ini", "Host.ini", "Simkits.ini"})
        b.file(install + "\\Settings\\" + settings, "");
    b.file(install + "\\Logs\\ErrorLog.txt", "");
    b.dir(install + "\\Effects");
    b.file(install + "\\World\\Objects\\hangar.c3d", "o");
    for (const char* plane : {"ASK21", "JS3-18"}) {
        b.file(install + "\\Planes\\" + plane + "\\" + plane + ".txt", std::string(plane) + "\r\n");
        b.file(install + "\\Planes\\" + plane + "\\Skins\\Default.dds", condor3Texture(4));
    }
    const std::string scenes = install + "\\Landscapes";
    condor3Landscape(b, scenes, "Brandenburg", 128, 128, {"Lüsse", "Kyritz"});
    // a texture missing: empty.dds stands in for it, as Slovenia3's 66 missing ones
    std::filesystem::remove(b.native(scenes + "\\Brandenburg\\Textures\\t001001.dds"));
    condor3Landscape(b, scenes, "Kalmit", 128, 128, {"Kalmit"});
    // damaged: no thermal map, a texture in DXT5, one cut short, a height map missing, and its
    // first tile's heights changed by hand without the hashes exported again
    std::filesystem::remove(b.native(scenes + "\\Kalmit\\Kalmit.tm3"));
    b.file(scenes + "\\Kalmit\\Textures\\t000001.dds", condor3Texture(4, "DXT5"));
    b.file(scenes + "\\Kalmit\\Textures\\t001000.dds", condor3Texture(4).substr(0, 140));
    std::filesystem::remove(b.native(scenes + "\\Kalmit\\HeightMaps\\h001001.tr3"));
    std::string edited = condor3FineHeightMap(0, 0);
    edited[1000] = static_cast<char>(edited[1000] + 40);
    b.file(scenes + "\\Kalmit\\HeightMaps\\22.5m\\h000000.tr3f", edited);
    // complete but for its airspace, edited after its hash was written: refused at load
    condor3Landscape(b, scenes, "Rhön", 128, 128, {"Wasserkuppe"});
    b.file(scenes + "\\Rhön\\Rhön.air", "* Rhön\r\nAC D\r\nAN WASSERKUPPE CTR\r\nAL GND\r\nAH FL 75\r\n"
                                        "V X=50:29:50 N 009:57:15 E\r\nDC 3\r\n");
    b.dir(install + "\\FlightPlans");

    // the user folder, Documents\Condor3 (the plan format as lordfolken's write-up on GitHub
    // describes it, section 2)
    const std::string user = "C:\\users\\" + userName + "\\Documents\\Condor3";
    PlanFile task = plan("Brandenburg", {"Lüsse", "Kyritz", "Lüsse"}, "JS3-18", "18m");
    task.version = "3100";
    b.file(user + "\\FlightPlans\\Brandenburg 18m.fpl", flightPlanFile(task));
    // an airborne start as Condor 3's planner saves it: its take-off point "NewTP", flagged as an
    // airfield though it is none (the plan format's write-up, sections 5.6, 7 and 14.1)
    PlanFile airborne = plan("Brandenburg", {"NewTP", "Kyritz", "Lüsse"}, "JS3-18", "18m");
    airborne.version = "3100";
    airborne.startType = 2;
    b.file(user + "\\FlightPlans\\Brandenburg airborne.fpl", flightPlanFile(airborne));
    b.file(user + "\\Pilots\\Lefèvre_Ann\\Flightplan.fpl", flightPlanFile(task));
    b.file(user + "\\Pilots\\Lefèvre_Ann\\Setup.ini", "");
    PlanFile race = plan("Kalmit", {"Kalmit", "Kalmit"}, "ASK21", "Club");
    race.version = "3000";
    b.file(user + "\\RaceResults\\Race 812345678 on 2026.11.03.fpl", flightPlanFile(race));
    b.file(user + "\\RaceResults\\Race 812345678 on 2026.11.03.csv", "pos;name\r\n");
    b.dir(user + "\\FlightTracks\\IGC");
    b.dir(user + "\\Turnpoints");
}

void buildCondor3DemoPrefix(const std::filesystem::path& root, const std::string& userName) {
    PrefixBuilder b(root, userName);
    b.standardWindows("040C");
    buildCondor3Installation(b, "C:\\Condor3", userName);
    b.write();
}

void buildDemoPrefix(const std::filesystem::path& root, const std::string& userName) {
    PrefixBuilder b(root, userName);
    b.standardWindows("040C");
    b.mapDrive('d', root / "drive_d");

    const std::string install = "C:\\Condor2";
    const std::string docs = "C:\\users\\" + userName + "\\Documents";
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", install);
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "Language", "French");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "Ann Lefèvre");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2\\Licences", "Key", "DEMO-0000-0000");
    b.setString(RegRoot::ClassesRoot, "cndr2", "", "Condor 2 flight plan");
    b.setString(RegRoot::ClassesRoot, "cndr2\\Version", "", "2.2.0");
    b.setString(RegRoot::ClassesRoot, "cndr2\\HangarVersion", "", "1.0.6");
    b.setString(RegRoot::ClassesRoot, "cndr2\\DefaultIcon", "", install + "\\Condor.exe");
    b.setString(RegRoot::ClassesRoot, "cndr2\\shell\\open\\command", "",
                "\"" + install + "\\Condor.exe\" \"%1\"");
    b.file(install + "\\Condor.exe", std::string(4096, 'x'));

    // Landscapes. Airport names are written in the Windows code page, their object files named
    // in Unicode ("Saint-Crépin": French and Austrian landscapes are full of such names).
    const std::string scenes = install + "\\Landscapes";
    landscape(b, scenes, "AA3", "2.1.3", 256, 128, {"Alpha", "Bravo", "Charlie", "Saint-Crépin"});
    landscape(b, scenes, "Slovenia3", "1.4", 192, 192, {"Bovec", "Lesce", "Nötsch"});
    // damage Slovenia3: a missing and an empty tile, an incomplete airport, a missing base file
    std::filesystem::remove(b.native(scenes + "\\Slovenia3\\Textures\\t0102.dds"));
    std::filesystem::remove(b.native(scenes + "\\Slovenia3\\Textures\\empty.dds"));
    b.file(scenes + "\\Slovenia3\\HeightMaps\\h0201.tr3", "");
    std::filesystem::remove(b.native(scenes + "\\Slovenia3\\ForestMaps\\0000.for"));
    std::filesystem::remove(b.native(scenes + "\\Slovenia3\\Airports\\LesceO.c3d"));
    std::filesystem::remove(b.native(scenes + "\\Slovenia3\\Slovenia3.cup"));
    b.file(scenes + "\\Slovenia3\\Slovenia3_old.CUP", "old");
    // and what an interrupted unpacking leaves: a texture and a height map cut short
    b.file(scenes + "\\Slovenia3\\Textures\\t0201.dds", texture().substr(0, 132));
    b.file(scenes + "\\Slovenia3\\HeightMaps\\h0100.tr3", std::string(10, 'h'));
    // a landscape that lives on drive D:, linked into the installation, with 2 GiB of terrain
    landscape(b, "D:\\Scenery", "Alps", "3.0", 128, 128, {"Sion"});
    b.sparseFile("D:\\Scenery\\Alps\\Alps.trn", int64_t{2} << 30);
    b.linkDir(scenes + "\\Alps", "D:\\Scenery\\Alps");
    // a hidden work folder that is no landscape
    b.file(scenes + "\\.backup\\notes.txt", "old copy");

    // Aircraft: each folder holds <name>.txt and <name>.pol (oobayly/CondorDotNet,
    // CondorDotNet/Model/Aircraft.cs)
    for (const char* plane : {"ASK21", "Blanik", "DuoDiscus", "LS8neo"}) {
        b.file(install + "\\Planes\\" + plane + "\\" + plane + ".txt", std::string(plane) + "\r\n");
        b.file(install + "\\Planes\\" + plane + "\\" + plane + ".pol", ""); // its content is not read
    }
    b.dir(install + "\\Planes\\Textures");
    b.file(install + "\\Planes\\ASK21\\skins\\Default.dds", std::string(20000, 's'));
    b.file(install + "\\Planes\\ASK21\\skins\\club\\Red.DDS", std::string(30000, 's'));
    b.file(install + "\\Planes\\ASK21\\skins\\club\\Blue.dds", std::string(30000, 's'));
    b.file(install + "\\Planes\\Blanik\\skins\\Silver.dds", std::string(1500000, 's'));
    b.file(install + "\\Planes\\DuoDiscus\\skins\\Default.dds", std::string(40000, 's'));

    // Base directories of the installation and of the user. The plans are written as the
    // planner saves them (tools/demo/RealFiles.h): the version as its code, CRLF lines, names in
    // the Windows code page, the airfields of the task flagged.
    b.file(install + "\\FlightPlans\\Training\\Circuit.fpl",
           flightPlanFile(plan("AA3", {"Saint-Crépin", "Bravo", "Saint-Crépin"}, "Blanik", "All")));
    b.file(install + "\\FlightTracks\\Demo.ftr", std::string(5000, 't'));
    const std::string user = docs + "\\Condor";
    // one plan ready to fly, one on a landscape not installed
    b.file(user + "\\FlightPlans\\AA3 triangle.fpl",
           flightPlanFile(
               plan("AA3", {"Saint-Crépin", "Alpha", "Bravo", "Charlie", "Saint-Crépin"}, "ASK21", "Club")));
    b.file(user + "\\FlightPlans\\Slovenia\\Out and return.FPL",
           flightPlanFile(
               plan("Slovenia2", {"Bovec", "Kobarid", "Tolmin (église)", "Bovec"}, "LS8neo", "Standard")));
    // the last pilot's retained plan, which Free Flight starts from (Pilots\<pilot>\Flightplan.fpl,
    // pilot folders named like "Wollschlegel_Philipp": the plan format as lordfolken's write-up on GitHub
    // describes it, section 2 and appendix A)
    b.file(user + "\\Pilots\\Lefèvre_Ann\\Flightplan.fpl",
           flightPlanFile(plan("AA3", {"Alpha", "Charlie", "Alpha"}, "DuoDiscus", "All")));
    b.file(user + "\\Pilots\\Lefèvre_Ann\\Setup.ini", ""); // its content is not known, nor read

    // two network races, their plans beside their results (RaceResults\Race <id> on
    // <yyyy.mm.dd>.fpl: the same source): one ready, one taking off from an airfield the
    // installed AA3 does not have
    PlanFile race = plan("AA3", {"Saint-Crépin", "Alpha", "Charlie", "Saint-Crépin"}, "ASK21", "Club");
    race.description = " --- Task #EXUKE found on www.condor-club.eu";
    b.file(user + "\\RaceResults\\Race 729773665 on 2026.06.10.fpl", flightPlanFile(race));
    b.file(user + "\\RaceResults\\Race 729773665 on 2026.06.10.csv", "pos;name\r\n1;Ann Lef\xE8vre\r\n");
    race.turnPoints = task({"Gap-Tallard", "Bravo", "Charlie", "Gap-Tallard"});
    b.file(user + "\\RaceResults\\Race 157438007 on 2026.06.12.fpl", flightPlanFile(race));
    b.file(user + "\\RaceResults\\Race 157438007 on 2026.06.12.csv", "pos;name\r\n");
    b.file(user + "\\FlightTracks\\2026-07-14.ftr", std::string(250000, 't'));
    b.file(user + "\\Replays\\Final glide.rpy", std::string(120000, 'r'));
    b.file(user + "\\ScreenShots\\Bovec.jpg", std::string(300000, 'j'));
    b.file(user + "\\ScreenShots\\Triglav.jpg", std::string(280000, 'j'));
    b.bmp(user + "\\ScreenShots\\Finish.bmp", 64, 64);
    b.dir(user + "\\Landscapes");
    b.dir(user + "\\Planes");
    // Condor 3 beside it, as many pilots keep both: on drive D:, where installers are often
    // pointed
    buildCondor3Installation(b, "D:\\Condor3", userName);
    b.write();
}

void buildEdgePrefix(const std::filesystem::path& root, const std::string& userName) {
    PrefixBuilder b(root, userName);
    b.standardWindows("0409");
    b.mapDrive('e', root / "drive_e");
    const std::string install = "C:\\Program Files\\Condor2";
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", install);
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "Zoé Dupré");
    b.setString(RegRoot::ClassesRoot, "cndr2\\DefaultIcon", "", install + "\\Condor.exe,0");
    b.createKey(RegRoot::ClassesRoot, "cndr2\\Version");

    const std::string scenes = install + "\\Landscapes";
    landscape(b, scenes, "Côte d'Azur", "été 2", 320, 130, {"Nice", "Cannes"});
    b.file(scenes + "\\Côte d'Azur\\Textures\\t0401.dds", "");
    std::filesystem::remove(b.native(scenes + "\\Côte d'Azur\\Textures\\t0300.dds"));
    std::filesystem::remove(b.native(scenes + "\\Côte d'Azur\\Textures\\t0000.dds"));
    b.file(scenes + "\\Côte d'Azur\\Textures\\extra.dds", "x");
    b.dir(scenes + "\\Côte d'Azur\\Textures\\Textures");
    b.dir(scenes + "\\Côte d'Azur\\.svn\\pristine");
    landscape(b, scenes, "Alpes [v2]", "2", 128, 64, {"Sion"});
    std::filesystem::rename(b.native(scenes + "\\Alpes [v2]\\HeightMaps"),
                            b.native(scenes + "\\Alpes [v2]\\heightmaps"));
    b.dir(scenes + "\\Alpes [v2]\\Alpes [v2]\\Inner");
    landscape(b, "E:\\Far", "Pyrénées", "1.0", 64, 64, {"Pau"});
    b.file("E:\\Far\\Pyrénées\\Pyrénées.bmp", "BM broken");
    b.file("E:\\Far\\Pyrénées\\Pyrénées.apt", airportRecord("Pau") + std::string("\x03Tar", 4)); // cut short
    b.linkDir(scenes + "\\Pyrénées", "E:\\Far\\Pyrénées");
    b.dir(scenes + "\\Hidden one");
    b.dosAttributes(scenes + "\\Hidden one", 0x2);
    b.dir(scenes + "\\System one");
    b.dosAttributes(scenes + "\\System one", 0x4);
    b.file(scenes + "\\ReadOnly\\ReadOnly.ini", "[general]\r\nversion = 0.9\r\n");
    std::filesystem::permissions(b.native(scenes + "\\ReadOnly"), std::filesystem::perms(0555));
    b.file(scenes + "\\notes.txt", "not a landscape");

    b.file(install + "\\Planes\\ask21\\Skins\\A.DDS", std::string(3000, 's'));
    b.file(install + "\\Planes\\ask21\\Skins\\.hidden\\B.dds", std::string(3000, 's'));
    b.dir(install + "\\Planes\\DG101G");
    const std::string user = "C:\\users\\" + userName + "\\Documents\\Condor";
    b.file(user + "\\FlightPlans\\Tâche 1.FPL", "fpl");
    // what a download that needed a login leaves (the plan format's write-up, section 14.1)
    b.file(user + "\\FlightPlans\\VG3021_Pumalin Park_200km_20m_CC.fpl", "");
    b.file(user + "\\FlightPlans\\.old\\x.fpl", "fpl");
    b.file(user + "\\RaceResults\\r.fcsv", "x");
    b.write();
}

} // namespace voltisk
