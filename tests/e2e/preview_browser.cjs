// Drives headless Chromium through playwright-core for the preview's browser test.
// Usage: node preview_browser.cjs URL CHROMIUM; then one command a line on standard input:
//   wait N   waits until the page shows a run newer than N with its symbols read back, and prints
//            what it shows as JSON
//   quit     closes the browser
// The page is read only after its scripts ran: the generation it shows, the sheets' images with
// their numbers and the symbols read back under each, the findings and notices.
"use strict";
const path = require("path");
const readline = require("readline");
const { chromium } = require(path.join(process.env.MOK_NPM_DIR, "node_modules", "playwright-core"));

async function shown(page, newer) {
  await page.waitForFunction(
      (n) => Number(document.body.dataset.generation || 0) > n &&
             document.body.dataset.readsDone === "true" &&
             [...document.images].every((img) => img.complete),
      newer, {timeout: 20000});
  return page.evaluate(() => ({
    generation: Number(document.body.dataset.generation),
    outOfDate: document.body.classList.contains("out-of-date"),
    sheets: [...document.querySelectorAll("figure.sheet")].map((f) => ({
      src: f.querySelector("img").getAttribute("src"),
      width: f.querySelector("img").naturalWidth,
      number: f.querySelector("figcaption").textContent,
      reads: [...f.querySelectorAll("li.read")].map((li) => ({
        read: li.querySelector(".text").textContent,
        unread: li.classList.contains("unread"),
      })),
    })),
    findings: [...document.querySelectorAll("li.finding")].map((li) => ({
      line: li.querySelector(".line").textContent,
      text: li.querySelector(".text").textContent,
    })),
    notices: [...document.querySelectorAll("li.notice")].map((li) => li.textContent),
  }));
}

async function main() {
  const [url, executablePath] = process.argv.slice(2);
  const browser = await chromium.launch({executablePath, args: ["--no-sandbox"]});
  const page = await browser.newPage();
  await page.goto(url);
  const lines = readline.createInterface({input: process.stdin});
  for await (const line of lines) {
    const [command, argument] = line.split(" ");
    if (command === "quit") break;
    try {
      process.stdout.write(JSON.stringify(await shown(page, Number(argument))) + "\n");
    } catch (e) {
      process.stdout.write(JSON.stringify({error: String(e)}) + "\n");
    }
  }
  await browser.close();
}

main().catch((e) => {
  process.stderr.write(String(e) + "\n");
  process.exit(1);
});
