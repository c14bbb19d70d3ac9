'use strict';
// Entry of the Quorbelix extension: starts the language server bundled for
// this platform (or the one quorbelix.serverPath names) for PureBasic
// sources, and adds the commands Translate File (which the server carries
// out) and Show Class Tree.
const path = require('path');
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const servers = require('./servers');
const { ClassTree } = require('./class_tree');
const { translate } = require('./translate');

let client;

function settings() {
  return vscode.workspace.getConfiguration('quorbelix');
}

async function startClient(context, output) {
  const server = servers.chooseProgram('server', {
    extensionRoot: context.extensionPath,
    configured: settings().get('serverPath'),
  });
  if (server.bundled) servers.ensureExecutable(server.file);
  output.appendLine(`Language server: ${server.file}`);
  const clientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'purebasic' },
      { scheme: 'untitled', language: 'purebasic' },
    ],
    outputChannel: output,
  };
  const started = new LanguageClient('quorbelix', 'Quorbelix', servers.serverOptions(server.file), clientOptions);
  await started.start();
  return started;
}

async function translateActiveFile(output, problems) {
  const editor = vscode.window.activeTextEditor;
  if (!editor || editor.document.uri.scheme !== 'file') {
    vscode.window.showWarningMessage('Quorbelix: open a saved PureBasic source to translate it.');
    return undefined;
  }
  const document = editor.document;
  if (document.isDirty && !(await document.save())) return undefined;
  if (!client) {
    vscode.window.showErrorMessage('Quorbelix: the language server is not running.');
    return undefined;
  }
  output.show(true);
  const result = await translate(client, document.uri.toString(), (uri) => vscode.Uri.parse(uri).fsPath,
    (line) => output.appendLine(line));
  // The messages on their files and lines in the Problems view.
  problems.clear();
  const byFile = new Map();
  for (const p of result.problems) {
    const range = new vscode.Range(p.line - 1, Math.max(p.column - 1, 0), p.line - 1, Number.MAX_SAFE_INTEGER);
    const diagnostic = new vscode.Diagnostic(range, p.message, vscode.DiagnosticSeverity.Error);
    diagnostic.source = 'quorbelix';
    if (!byFile.has(p.file)) byFile.set(p.file, []);
    byFile.get(p.file).push(diagnostic);
  }
  for (const [file, list] of byFile) problems.set(vscode.Uri.file(file), list);
  if (result.translated) {
    vscode.window.showInformationMessage(`Quorbelix: translated into ${path.basename(result.output)}.`);
  } else if (result.problems.length > 0) {
    vscode.window.showErrorMessage(`Quorbelix: ${result.problems.length} message(s); the file was not translated.`);
  }
  return result;
}

async function activate(context) {
  const output = vscode.window.createOutputChannel('Quorbelix');
  const problems = vscode.languages.createDiagnosticCollection('quorbelix-translate');
  const tree = new ClassTree();
  let treeTimer;
  context.subscriptions.push(output, problems,
    vscode.window.registerTreeDataProvider('quorbelix.classTree', tree),
    vscode.commands.registerCommand('quorbelix.translateFile',
      () => translateActiveFile(output, problems).catch((failure) =>
        vscode.window.showErrorMessage(`Quorbelix: ${failure.message}`))),
    vscode.commands.registerCommand('quorbelix.showClassTree', async () => {
      await vscode.commands.executeCommand('quorbelix.classTree.focus');
      return tree.refresh();
    }),
    vscode.window.onDidChangeActiveTextEditor(() => tree.refresh()),
    // The server works on the unsaved text: the tree follows edits once the
    // typing pauses.
    // A translation's messages hold for the text it read: an edit drops
    // them (the server's own diagnostics follow the edits).
    vscode.workspace.onDidChangeTextDocument((event) => {
      if (event.contentChanges.length > 0) problems.delete(event.document.uri);
      if (tree.document !== event.document) return;
      clearTimeout(treeTimer);
      treeTimer = setTimeout(() => tree.refresh(event.document), 500);
    }),
    { dispose: () => clearTimeout(treeTimer) });
  await vscode.commands.executeCommand('setContext', 'quorbelix.active', true);

  try {
    client = await startClient(context, output);
  } catch (failure) {
    output.appendLine(String(failure && failure.message || failure));
    vscode.window.showErrorMessage(`Quorbelix: the language server did not start. ${failure.message || failure}`);
  }
  return { client, tree, translate: () => translateActiveFile(output, problems) };
}

async function deactivate() {
  if (!client) return;
  const stopping = client;
  client = undefined;
  await stopping.stop();
}

module.exports = { activate, deactivate };
