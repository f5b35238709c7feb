// The glyphs of the language the page will likely speak, asked for with the
// rest instead of once files.json has named them: on a slow network that
// saves a whole round trip before the first picture. The guess is
// loading.js's: the address's ?lang=, the one a visit asked for, the
// browser's. A language without baked glyphs is not guessed. A file of its
// own, not a script in the page: the board serves the page with a policy
// that runs no inline script.
(function () {
  var wanted = new URLSearchParams(location.search).get('lang');
  try {
    wanted = wanted || JSON.parse(localStorage.getItem('doromoka.settings') || '{}').lang;
  } catch (error) {
    // no storage: the browser's language
  }
  var language = String(wanted || navigator.language || '').slice(0, 2).toLowerCase();
  if (language === 'ja' || language === 'en') {
    var link = document.createElement('link');
    link.rel = 'preload';
    link.as = 'fetch';
    link.crossOrigin = 'anonymous';
    link.fetchPriority = 'high';
    link.href = 'files-' + language + '.pack';
    document.head.appendChild(link);
  }
})();
