#!/usr/bin/env node
'use strict';
// Writes the extension's .vsix: the extension's files, its run-time npm
// packages and the programs bundled per platform, staged in a folder of
// their own and packed by @vscode/vsce.
//   node tools/pack.js --version V --out FILE.vsix
//        [--linux-server P --linux-translator P]
//        [--windows-server P --windows-translator P] [--require-all]
// The version is the project's; server/included.txt in the package lists
// the platforms whose programs it holds (also printed).
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { BUNDLED } = require('../src/servers');

const here = path.join(__dirname, '..');
const FLAGS = {
  '--linux-server': ['linux-x64', 'server'], '--linux-translator': ['linux-x64', 'translator'],
  '--windows-server': ['win32-x64', 'server'], '--windows-translator': ['win32-x64', 'translator'],
};

function fail(text) {
  process.stderr.write(`pack.js: ${text}\n`);
  process.exit(2);
}

function parse(argv) {
  const options = { programs: {}, requireAll: false };
  for (let i = 0; i < argv.length; ++i) {
    const flag = argv[i];
    if (flag === '--require-all') { options.requireAll = true; continue; }
    const value = argv[++i];
    if (value === undefined) fail(`${flag} needs a value`);
    if (flag === '--version') options.version = value;
    else if (flag === '--out') options.out = path.resolve(value);
    else if (FLAGS[flag]) {
      const [key, kind] = FLAGS[flag];
      if (!fs.existsSync(value)) fail(`${flag}: no file ${value}`);
      (options.programs[key] = options.programs[key] || {})[kind] = path.resolve(value);
    } else fail(`unknown option ${flag}`);
  }
  if (!/^\d+\.\d+\.\d+$/.test(options.version || '')) fail('--version must be MAJOR.MINOR.PATCH');
  if (!options.out) fail('--out is missing');
  for (const [key, kinds] of Object.entries(options.programs)) {
    if (!kinds.server || !kinds.translator) fail(`${key}: give both the server and the translator`);
  }
  if (Object.keys(options.programs).length === 0) fail('no programs to bundle');
  if (options.requireAll && Object.keys(options.programs).length !== Object.keys(BUNDLED).length) {
    fail(`--require-all: programs for ${Object.keys(BUNDLED).join(' and ')} are needed`);
  }
  return options;
}

function copy(from, to) {
  fs.cpSync(path.join(here, from), to, { recursive: true });
}

function main() {
  const options = parse(process.argv.slice(2));
  const stage = `${options.out}.stage`;
  fs.rmSync(stage, { recursive: true, force: true });
  fs.mkdirSync(stage, { recursive: true });

  for (const file of ['package-lock.json', 'README.md', 'language-configuration.json', 'syntaxes', 'src']) {
    copy(file, path.join(stage, file));
  }
  fs.copyFileSync(path.join(here, '..', '..', 'LICENSE'), path.join(stage, 'LICENSE'));
  for (const file of ['package.json', 'package-lock.json']) {
    const manifest = JSON.parse(fs.readFileSync(path.join(here, file), 'utf8'));
    manifest.version = options.version;
    if (manifest.packages && manifest.packages['']) manifest.packages[''].version = options.version;
    fs.writeFileSync(path.join(stage, file), JSON.stringify(manifest, null, 2) + '\n');
  }

  const included = [];
  for (const [key, kinds] of Object.entries(options.programs)) {
    const folder = path.join(stage, 'server', key);
    fs.mkdirSync(folder, { recursive: true });
    for (const [kind, file] of Object.entries(kinds)) {
      const target = path.join(folder, BUNDLED[key][kind]);
      fs.copyFileSync(file, target);
      fs.chmodSync(target, 0o755);
    }
    included.push(key);
  }
  fs.writeFileSync(path.join(stage, 'server', 'included.txt'), included.join('\n') + '\n');
  // The stage holds only what the package needs; the npm packages' type
  // declarations and source maps are left out.
  fs.writeFileSync(path.join(stage, '.vscodeignore'), '**/*.ts\n**/*.map\n');

  // Only the run-time packages; from npm's cache once the source folder's
  // own install has filled it.
  execFileSync('npm', ['ci', '--omit=dev', '--ignore-scripts', '--prefer-offline', '--no-audit', '--no-fund', '--loglevel=error'],
    { cwd: stage, stdio: 'inherit' });
  const vsce = path.join(here, 'node_modules', '@vscode', 'vsce', 'vsce');
  fs.rmSync(options.out, { force: true });
  execFileSync(process.execPath, [vsce, 'package', '--allow-missing-repository', '--out', options.out],
    { cwd: stage, stdio: ['ignore', 'inherit', 'inherit'] });
  fs.rmSync(stage, { recursive: true, force: true });
  process.stdout.write(`${path.basename(options.out)}: servers for ${included.join(', ')}\n`);
}

main();
