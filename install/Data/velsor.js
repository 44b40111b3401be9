// Helpers the bar's pages share.

// The text as HTML: markup characters of titles, addresses and
// descriptions are shown, never interpreted.
function escapeHtml(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}
