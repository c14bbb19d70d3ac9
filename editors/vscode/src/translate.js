'use strict';
// Quorbelix: Translate File. The language server translates the saved file
// (workspace/executeCommand "quorbelix.server.translateFile"): first in
// memory for its messages with their places, then, when there were none, for
// real, writing FILE_QBLX.pb beside the source.
const path = require('path');

const TRANSLATE_COMMAND = 'quorbelix.server.translateFile';

// The server's answer as { problems, translated, output }: each problem with
// its file path and its place counted from 1, as the Problems view is filled.
function readAnswer(answer, pathOfUri) {
  const problems = (answer && answer.messages || []).map((m) => ({
    file: pathOfUri(m.uri),
    line: m.range.start.line + 1,
    column: m.range.start.character + 1,
    message: m.message,
  }));
  return {
    problems,
    translated: Boolean(answer && answer.translated),
    output: answer && answer.output ? pathOfUri(answer.output) : undefined,
  };
}

// Translates the file of `uri` through `client`; `report(line)` receives
// the lines for the output channel.
async function translate(client, uri, pathOfUri, report) {
  report(`> ${TRANSLATE_COMMAND} ${pathOfUri(uri)}`);
  const answer = await client.sendRequest('workspace/executeCommand', { command: TRANSLATE_COMMAND, arguments: [uri] });
  const result = readAnswer(answer, pathOfUri);
  for (const p of result.problems) report(`${p.file}:${p.line}:${p.column}: error: ${p.message}`);
  if (result.translated) report(`Written: ${path.basename(result.output)}`);
  return result;
}

module.exports = { TRANSLATE_COMMAND, readAnswer, translate };
