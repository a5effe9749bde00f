#include "tools/demo/RealFiles.h"

#include "host/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace voltisk {

namespace {
void putFloat(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, bits);
}
} // namespace

std::string airportRecord(const AirportRecord& airport) {
    std::string name = utf8ToWindows1252(airport.name).substr(0, 35);
    std::string record(1, static_cast<char>(name.size()));
    record += name;
    record.resize(36, '\0');
    putFloat(record, airport.latitude);
    putFloat(record, airport.longitude);
    putFloat(record, airport.height);
    put32(record, 100000 + static_cast<uint32_t>(std::lround(airport.heading * 100)));
    put32(record, airport.length);
    put32(record, airport.width);
    put32(record, airport.asphalt ? 1 : 0);
    putFloat(record, airport.frequency);
    put32(record, airport.flags);
    return record;
}

std::string airportRecord(std::string_view name) {
    AirportRecord airport;
    airport.name = name;
    return airportRecord(airport);
}

std::string airportFile(const std::vector<std::string>& names) {
    std::string apt;
    for (const std::string& name : names)
        apt += airportRecord(name);
    return apt;
}

std::string flightPlanFile(const PlanFile& plan) {
    std::ostringstream t;
    t << std::setprecision(9);
    const char* crlf = "\r\n";
    t << "[Version]" << crlf << "Condor version=" << plan.version << crlf << crlf;
    t << "[Task]" << crlf << "Landscape=" << plan.landscape << crlf;
    t << "Count=" << (plan.count < 0 ? static_cast<int>(plan.turnPoints.size()) : plan.count) << crlf;
    for (size_t i = 0; i < plan.turnPoints.size(); ++i) {
        const PlanTurnPoint& p = plan.turnPoints[i];
        const bool first = i == 0, last = i + 1 == plan.turnPoints.size();
        t << "TPName" << i << "=" << utf8ToWindows1252(p.name) << crlf;
        t << "TPPosX" << i << "=" << p.x << crlf << "TPPosY" << i << "=" << p.y << crlf;
        t << "TPPosZ" << i << "=" << p.z << crlf << "TPAirport" << i << "=" << (p.airport ? 1 : 0) << crlf;
        t << "TPSectorType" << i << "=0" << crlf;
        t << "TPRadius" << i << "=" << (first || last ? 3000 : 500) << crlf;
        t << "TPAngle" << i << "=" << (first ? 90 : last ? 180 : 360) << crlf;
        t << "TPAltitude" << i << "=1500" << crlf << "TPWidth" << i << "=0" << crlf;
        t << "TPHeight" << i << "=5000" << crlf << "TPAzimuth" << i << "=0" << crlf;
    }
    t << "PZCount=0" << crlf << crlf;
    t << "[Weather]" << crlf << "WindDir=237.7" << crlf << "WindSpeed=5.3" << crlf;
    t << "WindDirVariation=2" << crlf << "WindSpeedVariation=2" << crlf << "WindTurbulence=1" << crlf;
    t << "ThermalsTemp=22.8" << crlf << "ThermalsDew=2.1" << crlf << "ThermalsStrength=4" << crlf;
    t << "ThermalsInversionheight=1800" << crlf << "Pressure=1013" << crlf;
    t << "RandomizeWeatherOnEachFlight=0" << crlf << crlf;
    t << "[Plane]" << crlf << "Class=" << plan.gliderClass << crlf << "Name=" << plan.glider << crlf;
    t << "Skin=" << plan.skin << crlf << "Water=0" << crlf << "CGBias=0" << crlf << crlf;
    t << "[GameOptions]" << crlf << "StartTime=12" << crlf << "StartTimeWindow=0.25" << crlf;
    t << "TaskDate=46194" << crlf << "AllowPDA=1" << crlf << "StartType=0" << crlf;
    t << "StartHeight=1500" << crlf << "MaxTowplanes=6" << crlf << crlf;
    t << "[Description]" << crlf << "Text=" << utf8ToWindows1252(plan.description) << crlf;
    return t.str();
}

} // namespace voltisk
