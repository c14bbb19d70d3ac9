'use strict';
// The entry script outside VS Code: which programs it picks, and a real
// start of the language server through vscode-languageclient (initialize,
// a completion, the class tree's symbols, shutdown), plus Translate File
// carried out by that server.
//   QBLX_LSP, QBLX_TRANSLATOR   the built quorbelix-lsp and quorbelix, laid
//                               out as a package's bundled programs
//   QBLX_EXTENSION_ROOT         or an unpacked package to run as it is
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { installFakeVscode } = require('./fake_vscode');

// The extension under test: the unpacked package's scripts and packages
// when one is given, else this folder's.
const base = process.env.QBLX_EXTENSION_ROOT || path.join(__dirname, '..');
const servers = require(path.join(base, 'src', 'servers'));
const { readAnswer } = require(path.join(base, 'src', 'translate'));
const vscode = installFakeVscode({});
const extension = require(path.join(base, 'src', 'extension'));

function tempFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qblx-vscode-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

test('server choice: bundled per platform, a setting overrides, clear errors otherwise', (t) => {
  const root = tempFolder(t);
  for (const [key, names] of Object.entries(servers.BUNDLED)) {
    fs.mkdirSync(path.join(root, 'server', key), { recursive: true });
    for (const name of Object.values(names)) fs.writeFileSync(path.join(root, 'server', key, name), '');
  }
  const own = path.join(root, 'my-lsp');
  fs.writeFileSync(own, '');
  const cases = [
    ['server', 'linux', 'x64', '', path.join(root, 'server/linux-x64/quorbelix-lsp'), true],
    ['server', 'win32', 'x64', '', path.join(root, 'server/win32-x64/Quorbelix LSP.exe'), true],
    ['translator', 'linux', 'x64', '  ', path.join(root, 'server/linux-x64/quorbelix'), true],
    ['translator', 'win32', 'x64', undefined, path.join(root, 'server/win32-x64/Quorbelix.exe'), true],
    ['server', 'darwin', 'arm64', own, own, false],
    ['server', 'linux', 'x64', ` ${own} `, own, false],
  ];
  for (const [kind, platform, arch, configured, file, bundled] of cases) {
    assert.deepStrictEqual(servers.chooseProgram(kind, { extensionRoot: root, configured, platform, arch }),
      { file, bundled }, `${kind} ${platform}-${arch} ${configured}`);
  }
  const failures = [
    [{ platform: 'darwin', arch: 'arm64' }, /no server for darwin-arm64: set quorbelix\.serverPath/],
    [{ platform: 'linux', arch: 'x64', configured: path.join(root, 'missing') }, /quorbelix\.serverPath names .*missing", which does not exist/],
    [{ platform: 'linux', arch: 'x64', extensionRoot: path.join(root, 'empty') }, /holds no server for linux-x64 .*quorbelix-lsp is missing/],
  ];
  for (const [options, message] of failures) {
    assert.throws(() => servers.chooseProgram('server', { extensionRoot: root, ...options }), message);
  }
});

test('a bundled program unpacked without its execute bits gets them back', (t) => {
  const file = path.join(tempFolder(t), 'quorbelix-lsp');
  fs.writeFileSync(file, '#!/bin/sh\n', { mode: 0o644 });
  servers.ensureExecutable(file, 'linux');
  assert.strictEqual(fs.statSync(file).mode & 0o777, 0o755);
});

test('the server\'s translation answer: places from 1, paths of the URIs', () => {
  const answer = {
    messages: [
      { uri: 'file:///work/Main.pb', range: { start: { line: 8, character: 11 }, end: { line: 8, character: 11 } }, message: 'Class not found: Poynt' },
      { uri: 'file:///work/lib/Shapes.pbi', range: { start: { line: 18, character: 4 }, end: { line: 18, character: 4 } }, message: 'Parent method "Redraw()" does Not exist in class "Circle"!' },
    ],
    translated: false,
    output: null,
  };
  const pathOfUri = (uri) => uri.replace('file://', '');
  assert.deepStrictEqual(readAnswer(answer, pathOfUri), {
    problems: [
      { file: '/work/Main.pb', line: 9, column: 12, message: 'Class not found: Poynt' },
      { file: '/work/lib/Shapes.pbi', line: 19, column: 5, message: 'Parent method "Redraw()" does Not exist in class "Circle"!' },
    ],
    translated: false,
    output: undefined,
  });
  assert.deepStrictEqual(readAnswer({ messages: [], translated: true, output: 'file:///work/Main_QBLX.pb' }, pathOfUri),
    { problems: [], translated: true, output: '/work/Main_QBLX.pb' });
});

// The extension as installed: an unpacked package, or the source folder
// with the built programs copied where a package holds them, without their
// execute bits (as some unpackers leave them).
function extensionRoot(t) {
  if (process.env.QBLX_EXTENSION_ROOT) return process.env.QBLX_EXTENSION_ROOT;
  const root = tempFolder(t);
  for (const entry of ['package.json', 'src']) fs.symlinkSync(path.join(__dirname, '..', entry), path.join(root, entry));
  const bundled = path.join(root, 'server', servers.platformKey());
  fs.mkdirSync(bundled, { recursive: true });
  const names = servers.BUNDLED[servers.platformKey()];
  fs.copyFileSync(process.env.QBLX_LSP, path.join(bundled, names.server));
  fs.chmodSync(path.join(bundled, names.server), 0o644);
  if (process.env.QBLX_TRANSLATOR) fs.copyFileSync(process.env.QBLX_TRANSLATOR, path.join(bundled, names.translator));
  return root;
}

const canStart = Boolean(process.env.QBLX_EXTENSION_ROOT || process.env.QBLX_LSP);

const SOURCE = [
  'Class Counter',            // 0
  '  Protect value.i = 0',    // 1
  '  Public Method Add(n.i)', // 2
  '    This\\value + n',      // 3
  '  EndMethod',              // 4
  '  Public Method.i Get()',  // 5
  '    MethodReturn This\\value',
  '  EndMethod',              // 7
  'EndClass',                 // 8
  '*c.Counter = NewObject.Counter()',
  '*c\\',                     // 10
  '',
].join('\n');

test('activate starts the bundled server: initialize, completion, class tree, shutdown', { skip: !canStart && 'QBLX_LSP is not set', timeout: 60000 }, async (t) => {
  const root = extensionRoot(t);
  const folder = tempFolder(t);
  const file = path.join(folder, 'Main.pb');
  fs.writeFileSync(file, SOURCE);
  const uri = pathToFileURL(file).href;

  const api = await extension.activate({ extensionPath: root, subscriptions: [] });
  assert.deepStrictEqual(vscode.shown, []);
  const client = api.client;
  assert.ok(client, 'no language client');
  const pkg = JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8'));
  assert.strictEqual(client.initializeResult.serverInfo.name, 'quorbelix-lsp');
  if (process.env.QBLX_EXTENSION_ROOT) assert.strictEqual(client.initializeResult.serverInfo.version, pkg.version);
  assert.deepStrictEqual(client.initializeResult.capabilities.completionProvider.triggerCharacters, ['\\', '.', '#', ':']);
  // The client announces the protocol's newer requests itself, so each
  // capability the server offers reaches VS Code with no code of ours.
  const offered = client.computeClientCapabilities();
  const announced = {
    typeHierarchy: offered.textDocument.typeHierarchy,
    callHierarchy: offered.textDocument.callHierarchy,
    implementation: offered.textDocument.implementation,
    inlayHint: offered.textDocument.inlayHint,
    pullDiagnostics: offered.textDocument.diagnostic,
    workspaceDiagnostics: offered.workspace.diagnostics,
    semanticTokensDelta: offered.textDocument.semanticTokens.requests.full.delta,
    snippets: offered.textDocument.completion.completionItem.snippetSupport,
    completionResolve: offered.textDocument.completion.completionItem.resolveSupport,
    documentLink: offered.textDocument.documentLink,
    selectionRange: offered.textDocument.selectionRange,
    formatting: offered.textDocument.formatting,
    rangeFormatting: offered.textDocument.rangeFormatting,
  };
  for (const [name, value] of Object.entries(announced)) assert.ok(value, `the client does not announce ${name}`);
  const pid = client._serverProcess && client._serverProcess.pid;
  assert.ok(pid, 'no server process');
  assert.ok(fs.realpathSync(`/proc/${pid}/exe`).startsWith(fs.realpathSync(path.join(root, 'server'))),
    'the server started is not the bundled one');

  client.sendNotification('textDocument/didOpen', { textDocument: { uri, languageId: 'purebasic', version: 1, text: SOURCE } });
  const completion = await client.sendRequest('textDocument/completion', {
    textDocument: { uri }, position: { line: 10, character: 3 }, context: { triggerKind: 2, triggerCharacter: '\\' },
  });
  const labels = (Array.isArray(completion) ? completion : completion.items).map((item) => item.label);
  assert.ok(labels.includes('Add') && labels.includes('Get'), `completion: ${labels}`);
  assert.ok(!labels.includes('value'), `a protected attribute is offered outside the class: ${labels}`);

  // Show Class Tree: the server's document symbols as rows that open the
  // declaration.
  vscode.commandHandlers['vscode.executeDocumentSymbolProvider'] = () =>
    client.sendRequest('textDocument/documentSymbol', { textDocument: { uri } });
  vscode.window.activeTextEditor = { document: { uri: vscode.Uri.file(file), languageId: 'purebasic', isDirty: false } };
  await vscode.commands.executeCommand('quorbelix.showClassTree');
  const tree = vscode.trees.get('quorbelix.classTree');
  const [counter] = tree.getChildren();
  assert.strictEqual(counter.name, 'Counter');
  const methods = tree.getChildren(counter).map((symbol) => tree.getTreeItem(symbol));
  const add = methods.find((item) => item.label === 'Add');
  assert.ok(add, `class tree rows: ${methods.map((item) => item.label)}`);
  assert.strictEqual(add.command.arguments[1].selection.start.line, 2);

  await extension.deactivate();
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      process.kill(pid, 0);
    } catch {
      break;  // the server has exited
    }
    assert.ok(Date.now() < deadline, 'the server did not exit after shutdown and exit');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
});

test('Translate File: the server\'s messages on their lines, else the translation beside the source', { skip: !canStart && 'QBLX_LSP is not set', timeout: 60000 }, async (t) => {
  // A fresh activation: the test before stopped its server.
  const root = extensionRoot(t);
  const folder = tempFolder(t);
  const api = await extension.activate({ extensionPath: root, subscriptions: [] });
  t.after(() => extension.deactivate());
  assert.ok(api.client);
  const cases = [
    ['Broken.pb', 'Class A\nEndClass\n*a.B = NewObject.B()\n', [[2, 7, 'Class not found: B']], false],
    ['Fine.pb', 'Class A\n  Public Method X()\n  EndMethod\nEndClass\n', [], true],
  ];
  for (const [name, text, expected, written] of cases) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, text);
    vscode.window.activeTextEditor = { document: { uri: vscode.Uri.file(file), languageId: 'purebasic', isDirty: false } };
    const result = await vscode.commands.executeCommand('quorbelix.translateFile');
    const found = (vscode.diagnostics.get(file) || []).map((d) => [d.range.start.line, d.range.start.character, d.message]);
    assert.deepStrictEqual(found, expected, name);
    assert.strictEqual(fs.existsSync(path.join(folder, name.replace('.pb', '_QBLX.pb'))), written, name);
    assert.strictEqual(result.translated, written, name);
  }
});
