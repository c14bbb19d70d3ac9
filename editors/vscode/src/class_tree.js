'use strict';
// The view "Quorbelix Classes": the document symbols of the active PureBasic
// source as the language server gives them (classes with their attributes,
// prototypes and methods; procedures), each row opening its declaration.
const vscode = require('vscode');

// Icons by the symbol kinds the server uses (VS Code's SymbolKind values).
function iconFor(kind) {
  const K = vscode.SymbolKind;
  switch (kind) {
    case K.Class: return 'symbol-class';
    case K.Method: return 'symbol-method';
    case K.Function: return 'symbol-function';
    case K.Field: return 'symbol-field';
    case K.Property: return 'symbol-property';
    case K.Interface: return 'symbol-interface';
    case K.Struct: return 'symbol-structure';
    default: return 'symbol-misc';
  }
}

class ClassTree {
  constructor() {
    this.changed = new vscode.EventEmitter();
    this.onDidChangeTreeData = this.changed.event;
    this.document = undefined;
    this.symbols = [];
  }

  // Asks for the symbols of `document` (the active editor's when undefined)
  // and redraws the view.
  async refresh(document) {
    const editor = vscode.window.activeTextEditor;
    this.document = document || (editor && editor.document.languageId === 'purebasic' ? editor.document : undefined);
    this.symbols = [];
    if (this.document) {
      try {
        const found = await vscode.commands.executeCommand('vscode.executeDocumentSymbolProvider', this.document.uri);
        this.symbols = Array.isArray(found) ? found : [];
      } catch {
        // No server (it did not start, or stopped): an empty tree.
      }
    }
    this.changed.fire(undefined);
    return this.symbols;
  }

  getChildren(symbol) {
    if (!symbol) return this.symbols;
    return symbol.children || [];
  }

  getTreeItem(symbol) {
    const hasChildren = Array.isArray(symbol.children) && symbol.children.length > 0;
    const item = new vscode.TreeItem(symbol.name,
      hasChildren ? vscode.TreeItemCollapsibleState.Expanded : vscode.TreeItemCollapsibleState.None);
    item.description = symbol.detail || '';
    item.iconPath = new vscode.ThemeIcon(iconFor(symbol.kind));
    // DocumentSymbol has selectionRange; SymbolInformation has location.
    const range = symbol.selectionRange || (symbol.location && symbol.location.range);
    const uri = (symbol.location && symbol.location.uri) || (this.document && this.document.uri);
    if (range && uri) {
      item.command = { command: 'vscode.open', title: 'Open', arguments: [uri, { selection: range }] };
    }
    return item;
  }
}

module.exports = { ClassTree };
