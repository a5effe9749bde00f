#pragma once

#include "app/model/Columns.h"
#include "app/model/Session.h"
#include "host/Host.h"

#include <string>
#include <vector>

namespace voltisk {

// A list's rows as people read them, in the session's language and with the host's regional
// separator: what the window's list and the companion's rows show.
using Cells = std::vector<std::string>;
template <class Row>
std::vector<Cells> shownRows(Host& host, const Session& session, Columns<Row> columns,
                             const std::vector<Row>& rows) {
    return shownRows(columns, rows, CellForm{session.french(), host.regional().decimalSeparator});
}

} // namespace voltisk
