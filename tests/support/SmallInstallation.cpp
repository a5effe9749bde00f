/*
 * Fills a prefix builder with the registry values and files of one small installation, and gives a
 * matching list page. Both describe the landscape AA3, so its name has to stay the same in the two
 * functions. The file contents are mostly placeholders.
 */
#include "tests/support/SmallInstallation.h"

#include "tools/demo/RealFiles.h"

namespace voltisk::testing {

void buildSmallInstallation(PrefixBuilder& b) {
    b.standardWindows("040C");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "Language", "French");
    b.setString(RegRoot::LocalMachine, "SOFTWARE\\Classes\\cndr2\\Version", "", "2.2.0");
    b.setString(RegRoot::LocalMachine, "SOFTWARE\\Classes\\cndr2\\DefaultIcon", "",
                "C:\\Condor2\\Condor.exe");
    b.file("C:\\Condor2\\Condor.exe", "MZ");
    const std::string d = "C:\\Condor2\\Landscapes\\AA3";
    b.file(d + "\\AA3.ini", "[General]\r\nVersion=1.2\r\n");
    for (const char* ext : {".cup", ".fha", ".obj", ".tdm", ".tha", ".trn"})
        b.file(d + "\\AA3" + ext, "x");
    // Two airports are declared, but Beta gets only a .c3d file below, while Alpha has an .obj as
    // well.
    b.file(d + "\\AA3.apt", airportFile({"Alpha", "Beta"}));
    b.file(d + "\\Airports\\Alpha.c3d", "x");
    b.file(d + "\\Airports\\Alpha.obj", "x");
    b.file(d + "\\Airports\\Beta.c3d", "x");
    // The image is 512 x 256 pixels, 256 for each of the two tiles 0000 and 0100 written next.
    b.bmp(d + "\\AA3.bmp", 256 * 2, 256 * 1);
    for (const char* tile : {"0000", "0100"}) {
        b.file(d + "\\Textures\\t" + tile + ".dds", "not a texture");
        b.file(d + "\\ForestMaps\\" + tile + ".for", std::string(64, 'f'));
        b.file(d + "\\HeightMaps\\h" + tile + ".tr3", std::string(100, 'h'));
    }
    b.file("C:\\Condor2\\Planes\\ASW28\\ASW28.cfg", "x");
    b.file("C:\\Condor2\\Planes\\ASW28\\Skins\\one.dds", "x");
    b.file("C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\task.fpl", "x");
    b.dir("C:\\export");
}

std::string smallReferencePage() {
    // The page lists version 1.0 while AA3.ini says 1.2, so the two differ.
    return "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; font-size: 10px; "
           "color: #000000;\">AA3</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: "
           "Verdana; font-size: 10px; color: #006699;\">[1.0]</td></body>\n";
}

} // namespace voltisk::testing
