'use strict';
// Quorbelix: Translate File. Runs the translator's --check on the saved file
// for its messages with their places, then, when there were none, the
// translation itself, which writes FILE_QBLX.pb beside the source.
const { execFile } = require('child_process');
const path = require('path');

// `file:line:column: error: text` lines of `quorbelix --check`, line and
// column from 1. The file part may hold colons (C:\...), so it is matched
// greedily up to the last place that fits.
function parseCheckOutput(text) {
  const problems = [];
  for (const line of text.split(/\r?\n/)) {
    const m = /^(.+):(\d+):(\d+): error: (.*)$/.exec(line);
    if (m) problems.push({ file: m[1], line: Number(m[2]), column: Number(m[3]), message: m[4] });
  }
  return problems;
}

function run(program, args, cwd) {
  return new Promise((resolve) => {
    execFile(program, args, { cwd, windowsHide: true, maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
      const code = error ? (typeof error.code === 'number' ? error.code : -1) : 0;
      resolve({ code, stdout: String(stdout), stderr: String(stderr), failure: error && typeof error.code !== 'number' ? error.message : '' });
    });
  });
}

// Translates `file` with `translator`; `report(line)` receives every line for
// the output channel. Resolves to { problems, translated, output } where
// output is the translation's file when it was written.
async function translate(translator, file, report) {
  const cwd = path.dirname(file);
  report(`> ${translator} --check ${file}`);
  const check = await run(translator, ['--check', file], cwd);
  if (check.failure) throw new Error(`${translator} could not be started: ${check.failure}`);
  for (const line of (check.stdout + check.stderr).split(/\r?\n/)) if (line) report(line);
  const problems = parseCheckOutput(check.stdout + '\n' + check.stderr);
  if (check.code !== 0) {
    if (problems.length === 0) report(`The check ended with exit code ${check.code}.`);
    return { problems, translated: false };
  }
  report(`> ${translator} ${file}`);
  // The path is absolute, so it cannot be read as an option.
  const result = await run(translator, [file], cwd);
  if (result.failure) throw new Error(`${translator} could not be started: ${result.failure}`);
  for (const line of (result.stdout + result.stderr).split(/\r?\n/)) if (line) report(line);
  const ext = path.extname(file);
  const output = path.join(cwd, path.basename(file, ext) + '_QBLX' + ext);
  return { problems, translated: result.code === 0, output };
}

module.exports = { parseCheckOutput, translate };
