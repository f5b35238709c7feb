// The page's own words (its panels, buttons and lines; the game's come from
// its catalogue), in the page's language: Japanese when the game speaks
// Japanese, else English. Elements with data-text="KEY" get the text of KEY,
// data-label="KEY" its text as their accessible name and data-title="KEY" as
// their title, now and whenever the language changes. Runs after
// loading.js: the other scripts find it as window.doromokaTexts.
'use strict';

(function () {
  // English groups its thousands (290,300 yen); Japanese writes the plain
  // number (290300円), as the game draws both.
  const grouped = (n) => Number(n).toLocaleString('en-US');
  const CATALOGUE = {
    ja: {
      punch: 'パンチ', pause: '一時停止', menu: 'メニュー', close: '閉じる', fullscreen: '全画面',
      fullscreenKey: '全画面 (F)', update: '新しい版があります — タップで更新',
      leaveRound: 'この一戦は失われます。よろしいですか？', leave: 'やめて移る', stay: '続ける',
      watching: '観戦中', faster: '×4', back: '戻る', watchEnded: '再生が終わりました', play: '遊ぶ',
      backToList: '記録の一覧へ',
      // Kept runs.
      runsHeading: '記録', yen: (n) => `${n}円`, good: 'グッド', bad: 'バッド', watch: '見る',
      noRuns: 'まだ記録はありません', newBest: '新記録！', rank: (r) => `記録の${r}位に入った！`,
      // Lines for what is missing while the game plays on.
      missingPictures: '絵の一部を読み込めませんでした（ゲームは続きます）',
      missingMusic: '音楽の一部を読み込めませんでした（ゲームは続きます）',
      missingFont: '文字の一部を読み込めませんでした（ゲームは続きます）',
      missingScript: (name) => `ページの一部（${name}）を読み込めませんでした（ゲームは続きます）`,
      // The board.
      topTen: '番付', today: (day) => `今日 ${day}`, daily: (day) => `今日の一戦 ${day}`,
      sendRound: 'この一戦を送る', name: '名前', send: '送る', enterName: '名前を入れてください',
      sending: '送っています…', sentAgain: (rank, yen) => `送り済み: ${rank}位 ${yen}円`,
      sent: (rank, yen) => `${rank}位 ${yen}円`, roundYen: (yen) => `${yen}円`,
      notSent: (status, reason) => `送れませんでした (${status}): ${reason}`,
      retryIn: (seconds) => ` — ${seconds} 秒後にもう一度`, unreachable: 'ボードに届きませんでした',
      firstOnly: '送れるのはページを開いて最初の一戦だけ（読み込み直すとまた送れる）',
      // The board's refusals.
      tooMany: '送りすぎです。しばらくしてから', busy: 'ボードが混んでいます。しばらくしてから',
      verifierFailed: 'ボードが確かめられませんでした。しばらくしてから',
      noDatabase: 'ボードのデータベースに届きません。しばらくしてから',
      boardFailed: 'ボードが答えられませんでした。しばらくしてから',
      nameEmpty: '名前が空です', nameLong: (n) => `名前は${n}文字までです`,
      nameCharacter: '名前に使えない文字があります', nameEncoding: '名前の文字が読めません',
      notARound: 'この記録は一戦として認められません', refused: '受け付けられませんでした',
    },
    en: {
      punch: 'Punch', pause: 'Pause', menu: 'Menu', close: 'Close', fullscreen: 'Fullscreen',
      fullscreenKey: 'Fullscreen (F)', update: 'New version ready — tap to update',
      leaveRound: 'The round in play will be lost. Leave it?', leave: 'Leave', stay: 'Stay',
      watching: 'Watching', faster: '×4', back: 'Back', watchEnded: 'The run has ended', play: 'Play',
      backToList: 'Back to the list',
      runsHeading: 'Best runs', yen: (n) => `${grouped(n)} yen`, good: 'good', bad: 'bad', watch: 'Watch',
      noRuns: 'No runs kept yet', newBest: 'New best!', rank: (r) => `Number ${r} of your ten best runs!`,
      missingPictures: 'Some pictures could not be loaded (the game plays on)',
      missingMusic: 'Some music could not be loaded (the game plays on)',
      missingFont: 'Some letters could not be loaded (the game plays on)',
      missingScript: (name) => `A part of the page (${name}) could not be loaded (the game plays on)`,
      topTen: 'Top ten', today: (day) => `Today ${day}`, daily: (day) => `Daily round ${day}`,
      sendRound: 'Send this round', name: 'Name', send: 'Send', enterName: 'Enter a name',
      sending: 'Sending…', sentAgain: (rank, yen) => `Already on the board: rank ${rank}, ${grouped(yen)} yen`,
      sent: (rank, yen) => `Rank ${rank}, ${grouped(yen)} yen`, roundYen: (yen) => `${grouped(yen)} yen`,
      notSent: (status, reason) => `Not sent (${status}): ${reason}`,
      retryIn: (seconds) => ` — try again in ${seconds} s`, unreachable: 'The board could not be reached',
      firstOnly: 'Only the first round after the page opens can be sent; reload the page to play one',
      tooMany: 'Too many rounds sent; try again later', busy: 'The board is busy; try again later',
      verifierFailed: 'The board could not check the round; try again later',
      noDatabase: "The board's database cannot be reached; try again later",
      boardFailed: 'The board failed to answer; try again later',
      nameEmpty: 'The name is empty', nameLong: (n) => `A name has at most ${n} characters`,
      nameCharacter: 'The name has a character a name cannot have',
      nameEncoding: "The name's characters cannot be read",
      notARound: 'The board does not take this recording as a round', refused: 'Refused',
    },
  };

  // The board's refusals (board/http/api.cpp, board/names.cpp) by how they begin.
  const REFUSALS = [
    [/^too many submissions/, 'tooMany'],
    [/^every verifier is busy/, 'busy'],
    [/^the verifier failed/, 'verifierFailed'],
    [/^the board's database/, 'noDatabase'],
    [/^the board failed/, 'boardFailed'],
    [/^the name is empty/, 'nameEmpty'],
    [/^the name is longer than (\d+)/, 'nameLong'],
    [/^the name has a character/, 'nameCharacter'],
    [/^the name is not valid/, 'nameEncoding'],
    [/^the recording|^the game could not start|^the round/, 'notARound'],
  ];

  const loading = window.doromokaLoading;
  const pick = (language) => (/^ja/.test(language || '') ? 'ja' : 'en');
  const texts = {
    // The language until the game has chosen: the one asked for.
    language: pick(loading && (loading.language || loading.wantedLanguage || 'ja')),
    text(key, ...args) {
      const entry = CATALOGUE[texts.language][key];
      return typeof entry === 'function' ? entry(...args) : entry;
    },
    // A refusal's reason from the board, in the page's words.
    refusal(reason) {
      for (const [pattern, key] of REFUSALS) {
        const match = pattern.exec(reason || '');
        if (match) {
          return texts.text(key, match[1]);
        }
      }
      return texts.text('refused');
    },
    apply(root = document) {
      root.querySelectorAll('[data-text]').forEach((element) => {
        element.textContent = texts.text(element.dataset.text);
      });
      root.querySelectorAll('[data-label]').forEach((element) => {
        element.setAttribute('aria-label', texts.text(element.dataset.label));
      });
      root.querySelectorAll('[data-title]').forEach((element) => {
        element.title = texts.text(element.dataset.title);
      });
    },
  };
  window.doromokaTexts = texts;

  const follow = () => {
    const language = pick(loading.language);
    if (language !== texts.language) {
      texts.language = language;
      texts.apply();
      window.dispatchEvent(new Event('doromoka-texts'));
    }
  };
  window.addEventListener('doromoka-language', follow);
  texts.apply();
})();
