-- End-to-end: Neovim's own LSP client, set up by the README's snippet as a
-- user would paste it into init.lua, attached to quorbelix-lsp on a small
-- project with an include file. Asks for the completion behind "*shape\",
-- the definition of a member declared in the include file and the
-- diagnostics of a source with an error, and checks that opening the include
-- file reuses the one client. Run by ctest as
--   QBLX_LSP=path/to/quorbelix-lsp QBLX_README=path/to/README.md \
--     nvim --headless -u NONE -i NONE -n -c "luafile neovim_test.lua"
-- The snippet is the Lua block after the line "<!-- neovim-snippet -->" in
-- the README, run unchanged except that its one "quorbelix-lsp" (the command
-- a user has on PATH) becomes the built program's full path.
local server = os.getenv("QBLX_LSP")
local failures = {}

local function check(condition, what)
  if not condition then table.insert(failures, what) end
end

local function finish()
  if #failures == 0 then
    io.stdout:write("neovim_test: all checks passed\n")
    vim.cmd("qall!")
  else
    io.stderr:write("neovim_test: " .. table.concat(failures, "\n              ") .. "\n")
    vim.cmd("cquit 1")
  end
end

local root = vim.fn.tempname()
vim.fn.mkdir(root .. "/lib", "p")
local function write(name, lines)
  local file = assert(io.open(root .. "/" .. name, "w"))
  file:write(table.concat(lines, "\n") .. "\n")
  file:close()
end
write("lib/Shapes.pbi", {
  "Class Shape",
  "  Public Width.d",
  "  Public Method Draw()",
  "  EndMethod",
  "EndClass",
})
write("Main.pb", {
  'XIncludeFile "lib/Shapes.pbi"',
  "*shape.Shape = NewObject.Shape()",
  "*shape\\",
  "*other.Shape = NewObject.Shap()",
  "*shape\\Draw()",
})

-- The README's snippet.
local function readme_snippet()
  local file = assert(io.open(os.getenv("QBLX_README"), "r"))
  local text = file:read("*a")
  file:close()
  local after_marker = text:match("<!%-%- neovim%-snippet %-%->%s*\n(.*)")
  local block = after_marker and after_marker:match("^```lua\n(.-\n)```")
  return block
end
local snippet = readme_snippet()
check(snippet ~= nil, "no Lua block right after <!-- neovim-snippet --> in the README")
local uses = 0
snippet = (snippet or ""):gsub('"quorbelix%-lsp"', function()
  uses = uses + 1
  return string.format("%q", server)
end)
check(uses == 1, "the snippet should name \"quorbelix-lsp\" once, not " .. uses .. " times")
local chunk, problem = loadstring(snippet, "README snippet")
check(chunk ~= nil, "the snippet does not load: " .. tostring(problem))
if chunk then
  local ran, error_text = pcall(chunk)
  check(ran, "the snippet fails: " .. tostring(error_text))
end
if #failures > 0 then finish() end

vim.cmd("cd " .. vim.fn.fnameescape(root))
vim.cmd("edit " .. root .. "/Main.pb")
local buf = vim.api.nvim_get_current_buf()
-- The initialized clients named quorbelix attached to a buffer.
local function quorbelix_clients(bufnr)
  local attached = vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = bufnr })
                   or vim.lsp.buf_get_clients(bufnr)
  local found = {}
  for _, client in pairs(attached) do
    if client.name == "quorbelix" then table.insert(found, client) end
  end
  return found
end
local client = nil
vim.wait(20000, function()
  client = quorbelix_clients(buf)[1]
  return client ~= nil
end, 20)
check(client ~= nil, "Main.pb: no initialized client named quorbelix attached")
if not client then finish() end
local uri = vim.uri_from_bufnr(buf)

-- The diagnostics of the source with an error.
local diagnostics = {}
vim.wait(20000, function()
  diagnostics = vim.diagnostic.get(buf)
  return #diagnostics > 0
end, 20)
check(#diagnostics == 1, "expected one diagnostic, got " .. #diagnostics)
if diagnostics[1] then
  check(diagnostics[1].message == "Class not found: Shap", "diagnostic: " .. diagnostics[1].message)
  check(diagnostics[1].lnum == 3, "diagnostic line " .. diagnostics[1].lnum)
end

-- Completion behind "*shape\".
local completion = client.request_sync("textDocument/completion", {
  textDocument = { uri = uri },
  position = { line = 2, character = 7 },
}, 20000, buf)
local labels = {}
if completion and completion.result then
  for _, item in ipairs(completion.result.items or completion.result) do
    table.insert(labels, item.label)
  end
end
check(table.concat(labels, ",") == "Width,Draw", "completion: " .. table.concat(labels, ","))

-- The definition of Draw lies in the include file.
local definition = client.request_sync("textDocument/definition", {
  textDocument = { uri = uri },
  position = { line = 4, character = 9 },
}, 20000, buf)
local location = definition and definition.result
if location and location[1] then location = location[1] end
check(location and location.uri == vim.uri_from_fname(root .. "/lib/Shapes.pbi"),
      "definition uri: " .. vim.inspect(location))
check(location and location.range and location.range.start.line == 2,
      "definition line: " .. vim.inspect(location))

-- The include file gets the same client.
vim.cmd("edit " .. root .. "/lib/Shapes.pbi")
local include_clients = quorbelix_clients(vim.api.nvim_get_current_buf())
check(#include_clients == 1 and include_clients[1].id == client.id,
      "Shapes.pbi: " .. #include_clients .. " clients, not the one of Main.pb")

vim.lsp.stop_client(client.id)
finish()
