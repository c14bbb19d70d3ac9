'use strict';
// Which programs the extension runs: the language server and the translator
// bundled for this platform under server/<platform>-<arch>/, unless a setting
// names another file. Plain Node, no VS Code API, so tests load it directly.
const fs = require('fs');
const os = require('os');
const path = require('path');

// The programs shipped in the package, per platform and processor.
const BUNDLED = {
  'linux-x64': { server: 'quorbelix-lsp', translator: 'quorbelix' },
  'win32-x64': { server: 'Quorbelix LSP.exe', translator: 'Quorbelix.exe' },
};

// The setting that replaces each bundled program.
const SETTING = { server: 'quorbelix.serverPath', translator: 'quorbelix.translatorPath' };

function platformKey(platform = process.platform, arch = process.arch) {
  return `${platform}-${arch}`;
}

function expandHome(file) {
  if (file === '~') return os.homedir();
  if (file.startsWith('~/') || file.startsWith('~\\')) return path.join(os.homedir(), file.slice(2));
  return file;
}

// The program of a kind ('server' or 'translator') to start: the configured
// path when the setting is not empty, else the bundled one. Returns
// { file, bundled }; throws an Error whose message tells the user what to do.
function chooseProgram(kind, { extensionRoot, configured, platform, arch }) {
  const setting = SETTING[kind];
  if (!setting) throw new Error(`unknown program kind: ${kind}`);
  const own = typeof configured === 'string' ? configured.trim() : '';
  if (own) {
    const file = path.resolve(expandHome(own));
    if (!fs.existsSync(file)) throw new Error(`${setting} names "${own}", which does not exist.`);
    return { file, bundled: false };
  }
  const key = platformKey(platform, arch);
  const names = BUNDLED[key];
  if (!names) {
    throw new Error(`Quorbelix brings no ${kind} for ${key}: set ${setting} to the program's path.`);
  }
  const file = path.join(extensionRoot, 'server', key, names[kind]);
  if (!fs.existsSync(file)) {
    throw new Error(`This package holds no ${kind} for ${key} (${file} is missing): set ${setting} to the program's path.`);
  }
  return { file, bundled: true };
}

// A package unpacked without file modes leaves the bundled programs not
// executable; give them back the bits before starting them.
function ensureExecutable(file, platform = process.platform) {
  if (platform === 'win32') return;
  try {
    fs.accessSync(file, fs.constants.X_OK);
  } catch {
    fs.chmodSync(file, fs.statSync(file).mode | 0o755);
  }
}

// vscode-languageclient's ServerOptions for a server program: stdio.
function serverOptions(file) {
  const executable = { command: file, args: [], options: { cwd: path.dirname(file) } };
  return { run: executable, debug: executable };
}

module.exports = { BUNDLED, platformKey, chooseProgram, ensureExecutable, serverOptions };
