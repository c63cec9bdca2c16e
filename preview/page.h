// The preview's page (one HTML file with its script and style inline, no other resource) and the
// JSON of a snapshot that its script reads.
#pragma once
#include <string>

#include "preview/snapshot.h"

namespace preview {

// The page: it reads /state, shows each sheet as an <img> of /sheet/N.png with its number, the
// findings with their line numbers, the preview's notices and the symbols read back from the
// sheets, and reads /state again at every
// event of /events.
const std::string& page_html();

// {"generation":N,"sheets":K,"outOfDate":B,"findings":[{"line":L,"text":"..."}],"notices":[...],
//  "reads":[{"sheet":S,"text":"...","unread":B}],"readsDone":B} (on one line)
std::string state_json(const Snapshot& snapshot);

// `text` as a JSON string, quotes included: ", \ and control characters escaped, and < > & as
// \u escapes so that no text of the file can close a script or a tag.
std::string json_string(const std::string& text);

}  // namespace preview
