-- A pandoc filter for the packages' HTML documents: a link to one of the
-- Markdown documents (README.md, docs/guide.md#messages) points at its HTML
-- rendering beside it instead. Links with a scheme (https:, mailto:) stay.
function Link(link)
  if link.target:match("^%a[%w+.-]*:") then return nil end
  local path, anchor = link.target:match("^([^#]*)(.*)$")
  if path:match("%.md$") then
    link.target = path:gsub("%.md$", ".html") .. anchor
    return link
  end
  return nil
end
