// The preview's page and its JSON.
#include "preview/page.h"

#include <cstdio>

namespace preview {

namespace {

// Holds the whole page as one string and writes the snapshot it displays as JSON. The page's
// script fetches /state when it starts and again at each event of /events, and builds the new
// sheets outside the document until each image has loaded or failed, so the old ones stay visible
// meanwhile. Loads can overlap, so the script compares generation and readsDone with what is
// shown, before and after that wait, and drops a stale state. state_json joins its text by hand:
// free text goes through json_string, numbers and booleans are written directly.
constexpr char kPage[] = R"html(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<title>mok preview</title>
<style>
body { font-family: sans-serif; margin: 1em; background: #eee; }
#status { margin-bottom: 0.5em; }
.out-of-date #sheets img { opacity: 0.4; }
.out-of-date #status { color: #a00; font-weight: bold; }
figure { display: inline-block; margin: 0 1em 1em 0; vertical-align: top; }
figure img { background: #fff; border: 1px solid #888; max-width: 100%; }
figcaption { font-size: small; }
#findings li, #notices li { font-family: monospace; white-space: pre-wrap; }
.line { display: inline-block; min-width: 4em; color: #555; }
.reads { margin: 0.2em 0 0 0; padding-left: 1.2em; font-family: monospace; font-size: small; }
.reads li { white-space: pre-wrap; }
.reads li.unread { color: #a00; font-weight: bold; }
</style>
</head>
<body>
<div id="status">reading…</div>
<div id="sheets"></div>
<h2>Findings</h2>
<ul id="notices"></ul>
<ul id="findings"></ul>
<script>
"use strict";
let shown = -1;
let shownReads = false;
function item(list, cls, line, text) {
  const li = document.createElement("li");
  li.className = cls;
  if (line !== null) {
    const number = document.createElement("span");
    number.className = "line";
    number.textContent = line > 0 ? String(line) : "";
    li.appendChild(number);
  }
  const body = document.createElement("span");
  body.className = "text";
  body.textContent = text;
  li.appendChild(body);
  list.appendChild(li);
}
// A state older than the one shown, or the run shown again with nothing new: its symbols were
// read back already, or are not yet.
function stale(state) {
  return state.generation < shown ||
      (state.generation === shown && (shownReads || !state.readsDone));
}
async function load() {
  const response = await fetch("/state", {cache: "no-store"});
  const state = await response.json();
  if (stale(state)) return;
  const sheets = document.createElement("div");
  sheets.id = "sheets";
  const images = [];
  for (let n = 1; n <= state.sheets; ++n) {
    const figure = document.createElement("figure");
    figure.className = "sheet";
    const img = document.createElement("img");
    img.alt = "sheet " + n;
    img.dataset.sheet = String(n);
    img.src = "/sheet/" + n + ".png?g=" + state.generation;
    images.push(new Promise(done => { img.onload = done; img.onerror = done; }));
    const caption = document.createElement("figcaption");
    caption.className = "number";
    caption.textContent = String(n);
    figure.appendChild(img);
    figure.appendChild(caption);
    const reads = document.createElement("ul");
    reads.className = "reads";
    for (const r of state.reads) {
      if (r.sheet !== n) continue;
      const li = document.createElement("li");
      li.className = r.unread ? "read unread" : "read";
      if (r.unread) {
        const mark = document.createElement("span");
        mark.className = "mark";
        mark.textContent = "\u2716 ";
        li.appendChild(mark);
      }
      const text = document.createElement("span");
      text.className = "text";
      text.textContent = r.text;
      li.appendChild(text);
      reads.appendChild(li);
    }
    figure.appendChild(reads);
    sheets.appendChild(figure);
  }
  await Promise.all(images);
  if (stale(state)) return;  // a later load finished first
  document.getElementById("sheets").replaceWith(sheets);
  const findings = document.createElement("ul");
  findings.id = "findings";
  for (const f of state.findings) item(findings, "finding", f.line, f.text);
  document.getElementById("findings").replaceWith(findings);
  const notices = document.createElement("ul");
  notices.id = "notices";
  for (const n of state.notices) item(notices, "notice", null, n);
  document.getElementById("notices").replaceWith(notices);
  document.body.classList.toggle("out-of-date", state.outOfDate);
  document.getElementById("status").textContent =
      (state.outOfDate ? "out of date: the last save did not print; " : "") +
      state.sheets + " sheet(s), " + state.findings.length + " finding(s)";
  document.body.dataset.readsDone = String(state.readsDone);
  shown = state.generation;
  shownReads = state.readsDone;
  document.body.dataset.generation = String(state.generation);
}
function reload() { load().catch(() => {}); }
const events = new EventSource("/events");
events.onmessage = reload;
events.addEventListener("reads", reload);
reload();
</script>
</body>
</html>
)html";

}  // namespace

const std::string& page_html() {
  // Built at the first call and kept until the program ends, so the reference returned stays
  // valid; C++ initialises a local static once even when several threads arrive together.
  static const std::string page = kPage;
  return page;
}

std::string json_string(const std::string& text) {
  std::string out = "\"";
  // The unsigned type matters: as a negative char, a UTF-8 byte from 0x80 up would pass the c <
  // 0x20 test and be escaped. Here such bytes reach the last branch and are copied unchanged.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string state_json(const Snapshot& snapshot) {
  // The images stay out of the JSON: the script gets their count and asks for each one by number.
  // The keys written here are the names the script reads, so a rename has to be made in both
  // places.
  std::string out = "{\"generation\":" + std::to_string(snapshot.generation) +
                    ",\"sheets\":" + std::to_string(snapshot.pngs.size()) +
                    ",\"outOfDate\":" + (snapshot.out_of_date ? "true" : "false") +
                    ",\"findings\":[";
  for (size_t i = 0; i < snapshot.findings.size(); ++i) {
    // The comma goes before each element but the first, so an empty list gives [] and no list ends
    // in a comma, which a JSON parser would reject.
    if (i > 0) out += ',';
    out += "{\"line\":" + std::to_string(snapshot.findings[i].line) +
           ",\"text\":" + json_string(snapshot.findings[i].text) + "}";
  }
  out += "],\"notices\":[";
  for (size_t i = 0; i < snapshot.notices.size(); ++i) {
    if (i > 0) out += ',';
    out += json_string(snapshot.notices[i]);
  }
  out += "],\"reads\":[";
  for (size_t i = 0; i < snapshot.reads.size(); ++i) {
    if (i > 0) out += ',';
    // The sheet number counts from 1 like the script's n, which puts the line under the figure of
    // that number.
    out += "{\"sheet\":" + std::to_string(snapshot.reads[i].sheet) +
           ",\"text\":" + json_string(snapshot.reads[i].text) +
           ",\"unread\":" + (snapshot.reads[i].unread ? "true" : "false") + "}";
  }
  // Tells an empty reads list that is final from one still to be filled; when it turns true, the
  // script draws the same generation once more.
  return out + "],\"readsDone\":" + (snapshot.reads_done ? "true" : "false") + "}";
}

}  // namespace preview
