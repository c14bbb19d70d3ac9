'use strict';
// A stand-in for the `vscode` module, enough for the extension's activate()
// and vscode-languageclient to start a real server outside VS Code. What a
// test looks at is real (configuration, commands, messages, the tree view's
// types); everything else the client merely registers answers with an inert
// value that can be called, constructed and disposed.
const Module = require('module');
const path = require('path');

function inert() {
  const target = function () {};
  return new Proxy(target, {
    get(_, key) {
      if (key === 'then') return undefined;  // not a promise
      if (key === Symbol.iterator) return function* () {};
      if (key === Symbol.toPrimitive) return () => '';
      if (key === 'dispose') return () => {};
      return inert();
    },
    apply() { return inert(); },
    construct() { return inert(); },
  });
}

class EventEmitter {
  constructor() { this.listeners = []; this.event = (l) => { this.listeners.push(l); return { dispose() {} }; }; }
  fire(value) { for (const l of this.listeners) l(value); }
  dispose() { this.listeners = []; }
}
class Disposable {
  constructor(fn) { this.fn = fn; }
  static from(...items) { return new Disposable(() => items.forEach((i) => i && i.dispose && i.dispose())); }
  dispose() { if (this.fn) this.fn(); }
}
class Position { constructor(line, character) { this.line = line; this.character = character; } }
class Range {
  constructor(a, b, c, d) {
    if (a instanceof Position) { this.start = a; this.end = b; } else { this.start = new Position(a, b); this.end = new Position(c, d); }
  }
}
class Uri {
  constructor(fsPath) { this.scheme = 'file'; this.fsPath = fsPath; this.path = fsPath; }
  static file(p) { return new Uri(path.resolve(p)); }
  static parse(text) { return new Uri(decodeURIComponent(text.replace(/^file:\/\//, ''))); }
  toString() { return 'file://' + this.fsPath; }
}
class TreeItem { constructor(label, collapsibleState) { this.label = label; this.collapsibleState = collapsibleState; } }
class ThemeIcon { constructor(id) { this.id = id; } }
class Diagnostic { constructor(range, message, severity) { this.range = range; this.message = message; this.severity = severity; } }

// Creates the module and installs it for require('vscode'). `settings` are
// the values of the "quorbelix" section.
function installFakeVscode(settings = {}) {
  const shown = [];
  const commands = new Map();
  const diagnostics = new Map();
  const api = {
    EventEmitter, Disposable, Position, Range, Uri, TreeItem, ThemeIcon, Diagnostic,
    TreeItemCollapsibleState: { None: 0, Collapsed: 1, Expanded: 2 },
    DiagnosticSeverity: { Error: 0, Warning: 1, Information: 2, Hint: 3 },
    SymbolKind: { File: 0, Module: 1, Namespace: 2, Package: 3, Class: 4, Method: 5, Property: 6, Field: 7,
      Constructor: 8, Enum: 9, Interface: 10, Function: 11, Variable: 12, Constant: 13, String: 14,
      Number: 15, Boolean: 16, Array: 17, Object: 18, Key: 19, Null: 20, EnumMember: 21, Struct: 22,
      Event: 23, Operator: 24, TypeParameter: 25 },
    version: '1.82.0',
    env: { language: 'en', appName: 'fake', machineId: 'test', sessionId: 'test', uiKind: 1, uriScheme: 'vscode', appRoot: '', shell: '', remoteName: undefined, isTelemetryEnabled: false, onDidChangeTelemetryEnabled: () => new Disposable() },
    workspace: new Proxy({
      workspaceFolders: undefined,
      textDocuments: [],
      getConfiguration(section) {
        return {
          get(key, fallback) {
            const full = section ? `${section}.${key}` : key;
            return full in settings ? settings[full] : fallback;
          },
          has() { return false; },
          inspect() { return undefined; },
          update() { return Promise.resolve(); },
        };
      },
    }, { get: (t, k) => (k in t ? t[k] : inert()) }),
    window: new Proxy({
      createOutputChannel(name) {
        const lines = [];
        return { name, lines, append(t) { lines.push(t); }, appendLine(t) { lines.push(t); }, clear() {}, show() {}, hide() {}, replace() {}, dispose() {} };
      },
      showErrorMessage(text) { shown.push(['error', text]); return Promise.resolve(undefined); },
      showWarningMessage(text) { shown.push(['warning', text]); return Promise.resolve(undefined); },
      showInformationMessage(text) { shown.push(['information', text]); return Promise.resolve(undefined); },
      registerTreeDataProvider(id, provider) { api.trees.set(id, provider); return new Disposable(); },
      activeTextEditor: undefined,
    }, { get: (t, k) => (k in t ? t[k] : inert()) }),
    languages: new Proxy({
      createDiagnosticCollection(name) {
        return { name, set(uri, list) { diagnostics.set(uri.fsPath, list); }, clear() { diagnostics.clear(); },
          delete(uri) { diagnostics.delete(uri.fsPath); }, forEach() {}, get(uri) { return diagnostics.get(uri.fsPath); }, dispose() {} };
      },
    }, { get: (t, k) => (k in t ? t[k] : inert()) }),
    commands: {
      registerCommand(id, fn) { commands.set(id, fn); return new Disposable(() => commands.delete(id)); },
      executeCommand(id, ...args) {
        if (api.commandHandlers[id]) return Promise.resolve(api.commandHandlers[id](...args));
        if (commands.has(id)) return Promise.resolve(commands.get(id)(...args));
        return Promise.resolve(undefined);
      },
      getCommands() { return Promise.resolve([...commands.keys()]); },
    },
    // What the tests read back.
    shown, registered: commands, diagnostics, trees: new Map(), commandHandlers: {},
  };
  const vscode = new Proxy(api, { get: (t, k) => (k in t ? t[k] : inert()) });
  const resolve = Module._resolveFilename;
  Module._resolveFilename = function (request, ...rest) {
    if (request === 'vscode') return 'vscode';
    return resolve.call(this, request, ...rest);
  };
  require.cache.vscode = { id: 'vscode', filename: 'vscode', loaded: true, exports: vscode };
  return vscode;
}

module.exports = { installFakeVscode };
