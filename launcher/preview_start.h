// mok --preview [--port=N] FILE: the preview server mok_preview, run in place of the launcher.
#pragma once

// Runs mok_preview (beside the launcher's own executable) with the words after --preview, in
// place of this process, so that signals reach it directly. Returns only when it could not be
// started: 127, after a message.
int start_preview(int argc, char** argv);
