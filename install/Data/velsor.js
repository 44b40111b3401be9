// Helpers the bar's pages share.

// The text as HTML: markup characters of titles, addresses and descriptions
// are shown, never interpreted. A character reference the engine's page
// wrote into a description ("&amp;", "&#8211;") stays one, so that it shows
// as the character it names.
function escapeHtml(text) {
    return String(text).replace(/&(?!#?\w+;)/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "&quot;");
}
