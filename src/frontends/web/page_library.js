// The page's side of the web frontend (declared in page.hpp): the canvas
// whose pixels are the screen's, the keyboard's events queued for the
// program (a touch keyboard's through a text field over the screen, and the
// keys it lacks from a row of buttons), Web Audio for the tones, the
// screen's text and what a screen reader says, and the buttons beside the
// screen (start again, save the picture or the session, open a session,
// copy a link to it; hear the wave of the last graph, or of each, and save
// its sound or its numbers). Nothing runs while the program waits but the
// cursor's blink.
//
// Nothing that comes from the address or a file is ever taken as HTML: it
// becomes text (textContent) or keys.

mergeInto(LibraryManager.library, {
  $WavesynthPage: {
    canvas: null,
    field: null,      // the text field that a tap gives the focus
    touchTyping: false,  // the person types there (a tap on the screen)
    ctrlHeld: false,  // Ctrl from the key row, for the next key
    context: null,
    picture: null,    // where the program keeps the pixels the canvas shows
    rows: 0,          // the rows of pixels the screen has
    imageView: null,  // and those pixels as an ImageData
    colours: [],      // the 16 colours as CSS colours
    events: [],       // keyboard events the program has not taken
    wake: null,       // resumes the program waiting for an event
    restart: null,    // resumes the program waiting for the button
    ended: false,
    personTyped: false,  // a key of the person's came in this run
    cursor: null,     // {x, y, width, height, colour} while it blinks
    cursorShown: false,
    blinkTimer: 0,
    audio: null,
    tones: [],        // oscillators started or waiting to start
    toneEnds: 0,      // in the audio clock's seconds
    quietTimer: 0,
    wave: null,       // {source, gain} of the wave sounding
    waveEnds: 0,      // in the audio clock's seconds

    // The largest whole number of device pixels a screen pixel that fits
    // the window, at least one, the picture centred on black.
    // The room beside the buttons, less the focus outline's.
    fit: function() {
      var page = WavesynthPage;
      var ratio = window.devicePixelRatio || 1;
      var box = document.getElementById('box');
      var width = page.canvas.width, height = page.rows;
      var scale = Math.max(1, Math.floor(Math.min((box.clientWidth - 8) * ratio / width,
                                                  (box.clientHeight - 8) * ratio / height)));
      page.canvas.style.width = (width * scale / ratio) + 'px';
      page.canvas.style.height = (height * scale / ratio) + 'px';
      page.scale = scale;
      // The picture saved is as large as the page shows it, unless chosen.
      var choice = document.getElementById('picture-scale');
      if (!page.scaleChosen) choice.value = String(Math.min(scale, choice.options.length));
    },

    element: function(id) { return document.getElementById(id); },

    showMessage: function(text) {
      var message = WavesynthPage.element('message');
      message.textContent = text || '';
      message.hidden = !text;
      WavesynthPage.fit();
    },

    // Hands a key script to the program for the next run: null, or why it
    // is no key script (the runner's message, after the name given).
    prepare: function(text, name) {
      var size = lengthBytesUTF8(text);
      var buffer = _malloc(size + 1), shownName = _malloc(lengthBytesUTF8(name) + 1);
      stringToUTF8(text, buffer, size + 1);
      stringToUTF8(name, shownName, lengthBytesUTF8(name) + 1);
      var refused = _wavesynthPrepareKeys(buffer, size, shownName);
      var message = refused ? UTF8ToString(refused) : null;
      _free(buffer);
      _free(shownName);
      return message;
    },

    // The session in the address (#keys= and a percent-encoded key script)
    // for the next run; a message above the screen when it cannot be typed.
    prepareAddress: function() {
      var page = WavesynthPage, hash = window.location.hash, message = null;
      var unused = 'The session in the address is not typed; the program starts without it. ';
      if (hash.indexOf('#keys=') === 0) {
        var text = null;
        try {
          text = decodeURIComponent(hash.substring(6));
        } catch (e) {
          message = unused + '#keys: not percent-encoded UTF-8 text';
        }
        if (text !== null) {
          var refused = page.prepare(text, '#keys');
          if (refused) message = unused + refused;
        }
      } else {
        page.prepare('', '#keys');
      }
      page.showMessage(message);
    },

    // A new run, with the keys prepared: at once when the program has
    // ended, else where the run stands.
    startAgain: function() {
      var page = WavesynthPage;
      page.events = [];
      page.personTyped = false;
      page.holdCtrl(false);
      // How many runs the page started, for its tests.
      page.canvas.dataset.runs = String(Number(page.canvas.dataset.runs || 0) + 1);
      if (page.ended) {
        page.ended = false;
        page.canvas.dataset.state = 'running';
        page.element('again').hidden = true;
        page.typingElement().focus();
        if (page.restart) {
          var restart = page.restart;
          page.restart = null;
          restart();
        }
      } else {
        page.typingElement().focus();
        page.queue({kind: 5, code: '', key: ''});
      }
    },

    // A session file, chosen or dropped: the program starts again and
    // types it; one that is no key script leaves the run as it is.
    openFile: function(file) {
      var page = WavesynthPage;
      if (!file) return;
      // More than a key script can hold is not read to its end.
      file.slice(0, 40000001).arrayBuffer().then(function(buffer) {
        var text = new TextDecoder('utf-8').decode(buffer);
        var refused = page.prepare(text, file.name);
        if (refused) {
          page.showMessage('The session was not opened: ' + refused);
          page.announce('The session was not opened: ' + refused);
          return;
        }
        page.showMessage(null);
        page.announce('Session ' + file.name + ' opened; the program starts again.');
        page.startAgain();
      }, function() {
        page.showMessage('The session was not opened: ' + file.name + ': cannot read it');
      });
    },

    session: function() { return UTF8ToString(_wavesynthSessionScript()); },

    // A file to the browser's downloads, named by the time.
    download: function(blob, extension) {
      var now = new Date(), two = function(n) { return (n < 10 ? '0' : '') + n; };
      var name = 'wavesynth-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' +
                 two(now.getDate()) + '-' + two(now.getHours()) + two(now.getMinutes()) +
                 two(now.getSeconds()) + extension;
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    },

    // The picture as a PNG of the program's 16 colours, its rows deflated
    // by the browser where it can (a fiftieth of the size), else stored.
    savePicture: function() {
      var page = WavesynthPage;
      var scale = Number(page.element('picture-scale').value) || 1;
      var bytes = function(at) { return HEAPU8.slice(at, at + _wavesynthPictureSize()); };
      var save = function(png) { page.download(new Blob([png], {type: 'image/png'}), '.png'); };
      var stored = function() { save(bytes(_wavesynthPicture(scale))); };
      if (typeof CompressionStream === 'undefined') return stored();
      var rows = bytes(_wavesynthPictureRows(scale));
      var deflated = new Blob([rows]).stream().pipeThrough(new CompressionStream('deflate'));
      new Response(deflated).arrayBuffer().then(function(zlib) {
        var data = new Uint8Array(zlib), at = _malloc(data.length);
        HEAPU8.set(data, at);
        var png = bytes(_wavesynthPictureWithRows(at, data.length));
        _free(at);
        save(png);
      }, stored);
    },

    // The wave of the last graph, from the audio clock's time at (after the
    // beep); a wave still sounding fades out over 10 ms. The rows left out
    // are said in the status line and to a screen reader.
    hearWave: function(at) {
      var page = WavesynthPage, audio = page.audio;
      var frames = _wavesynthSoundSamples();
      if (!audio || !frames) return;
      var note = UTF8ToString(_wavesynthSoundNote());
      note = note ? note.charAt(0).toUpperCase() + note.slice(1) + '.' : '';
      var status = page.element('sound-status');
      if (note && status.textContent !== note) page.announce(note);
      status.textContent = note;
      var count = 72000, rate = 48000;
      var buffer = audio.createBuffer(1, count, rate), data = buffer.getChannelData(0);
      var samples = HEAP16.subarray(frames >> 1, (frames >> 1) + count);
      for (var i = 0; i < count; ++i) data[i] = samples[i] / 32768;
      var source = audio.createBufferSource(), gain = audio.createGain();
      source.buffer = buffer;
      source.connect(gain).connect(audio.destination);
      var now = audio.currentTime;
      if (page.wave) {
        page.wave.gain.gain.setValueAtTime(1, now);
        page.wave.gain.gain.linearRampToValueAtTime(0, now + 0.01);
        page.wave.source.stop(now + 0.01);
        page.wave = null;
      }
      var start = Math.max(now, at);
      source.start(start);
      var wave = {source: source, gain: gain};
      source.onended = function() {
        gain.disconnect();
        if (page.wave === wave) page.wave = null;
      };
      page.wave = wave;
      page.waveEnds = start + count / rate;
      if (audio.state !== 'running') audio.resume();
      if (page.quietTimer) clearTimeout(page.quietTimer);
      page.quietTimer = setTimeout(page.quiet, (page.waveEnds - now) * 1000 + 100);
    },

    // A file the program made (wavesynthSoundWav, wavesynthGraphCsv).
    saveOutput: function(at, type, extension) {
      if (!at) return;
      var bytes = HEAPU8.slice(at, at + _wavesynthOutputSize());
      WavesynthPage.download(new Blob([bytes], {type: type}), extension);
    },

    saveSession: function() {
      WavesynthPage.download(new Blob([WavesynthPage.session()], {type: 'text/plain'}), '.keys');
    },

    // The address with the session so far; copied where the browser lets
    // the page, and shown in a field to copy by hand in any case.
    copyLink: function() {
      var page = WavesynthPage;
      var link = window.location.href.split('#')[0] + '#keys=' + encodeURIComponent(page.session());
      var field = page.element('link'), status = page.element('link-status');
      page.element('link-box').hidden = false;
      field.value = link;
      status.textContent = '';
      field.focus();
      field.select();
      var refused = function() {
        status.textContent = 'The browser did not let the page copy: the link is selected ' +
                             'in the field above, copy it from there (Ctrl+C).';
      };
      try {
        navigator.clipboard.writeText(link).then(function() {
          status.textContent = 'The link is copied.';
        }, refused);
      } catch (e) {
        refused();
      }
    },

    // One thing for a screen reader to say; the last hundred are kept.
    announce: function(text) {
      var spoken = WavesynthPage.element('spoken');
      var line = document.createElement('p');
      line.textContent = text;
      spoken.appendChild(line);
      while (spoken.childNodes.length > 100) spoken.removeChild(spoken.firstChild);
    },

    // The program's pixels as an ImageData, without a copy; made again
    // when the program's memory has grown (which makes a new buffer).
    image: function() {
      var page = WavesynthPage, p = page.picture;
      if (!page.imageView || page.imageView.data.buffer !== HEAPU8.buffer) {
        page.imageView = new ImageData(
            new Uint8ClampedArray(HEAPU8.buffer, p.pixels, 4 * p.width * p.height), p.width, p.height);
      }
      return page.imageView;
    },

    drawCursor: function(shown) {
      var page = WavesynthPage, c = page.cursor;
      if (!c) return;
      if (shown) {
        page.context.fillStyle = page.colours[c.colour];
        page.context.fillRect(c.x, c.y, c.width, c.height);
      } else {
        page.context.putImageData(page.image(), 0, 0, c.x, c.y, c.width, c.height);
      }
      page.cursorShown = shown;
    },

    stopCursor: function() {
      var page = WavesynthPage;
      if (page.blinkTimer) clearInterval(page.blinkTimer);
      page.blinkTimer = 0;
      if (page.cursor && page.cursorShown) page.drawCursor(false);
      page.cursor = null;
    },

    // A key pressed by the person: a PC key's press, or a character of
    // text. Ctrl held from the key row goes with the next key but a
    // modifier.
    typeKey: function(kind, code, key) {
      var page = WavesynthPage;
      page.openAudio();
      page.personTyped = true;
      if (page.ctrlHeld && ['Shift', 'Control', 'Alt', 'AltGraph'].indexOf(key) < 0) {
        kind |= 16;
        page.holdCtrl(false);
      }
      page.queue({kind: kind, code: code, key: key});
    },

    // Text typed, pasted or given by an input method: each character, a
    // line break as Enter.
    typeText: function(text) {
      var page = WavesynthPage;
      page.openAudio();
      page.personTyped = true;
      for (var c of text.replace(/\r\n?/g, '\n')) {
        if (c === '\n') page.typeKey(1, 'Enter', 'Enter');
        else if (page.ctrlHeld) page.typeKey(1, '', c);
        else page.queue({kind: 3, code: '', key: c});
      }
    },

    holdCtrl: function(held) {
      var page = WavesynthPage;
      page.ctrlHeld = held;
      page.element('key-ctrl').setAttribute('aria-pressed', String(held));
    },

    // Where the person types: the field that brings up a touch keyboard
    // once a tap gave it the focus, else the screen itself.
    typingElement: function() {
      var page = WavesynthPage;
      return page.touchTyping ? page.field : page.canvas;
    },

    // The field stands over the cursor's cell, for the input method's
    // window to show there.
    placeField: function(x, y, width, height) {
      var page = WavesynthPage, style = page.field.style;
      style.left = (100 * x / page.canvas.width) + '%';
      style.top = (100 * y / page.rows) + '%';
      style.width = (100 * width / page.canvas.width) + '%';
      style.height = (100 * height / page.rows) + '%';
    },

    queue: function(event) {
      var page = WavesynthPage;
      page.events.push(event);
      if (page.wake) {
        var wake = page.wake;
        page.wake = null;
        wake();
      }
    },

    // Browsers let a page sound only after a person has used it: the first
    // key opens the audio.
    openAudio: function() {
      var page = WavesynthPage;
      if (page.audio) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        page.audio = new Context();
      } catch (e) {
        return;
      }
      page.quiet();
    },

    // The audio clock runs only while there is something to hear.
    quiet: function() {
      var page = WavesynthPage;
      if (page.quietTimer) clearTimeout(page.quietTimer);
      page.quietTimer = 0;
      if (!page.audio) return;
      var left = Math.max(page.toneEnds, page.waveEnds) - page.audio.currentTime;
      if (left > 0 && page.audio.state === 'running') {
        page.quietTimer = setTimeout(page.quiet, left * 1000 + 100);
      } else if (page.audio.state === 'running') {
        page.audio.suspend();
      }
    },

    // A square wave from the audio clock's time at for that long; a
    // frequency the output cannot carry is silence of that length.
    tone: function(frequency, at, seconds, loudness) {
      var page = WavesynthPage, audio = page.audio;
      if (frequency > 0 && frequency < audio.sampleRate / 2 && seconds > 0) {
        var oscillator = audio.createOscillator();
        var gain = audio.createGain();
        oscillator.type = 'square';
        oscillator.frequency.value = frequency;
        gain.gain.value = loudness;
        oscillator.connect(gain).connect(audio.destination);
        oscillator.start(at);
        oscillator.stop(at + seconds);
        oscillator.onended = function() {
          var i = page.tones.indexOf(oscillator);
          if (i >= 0) page.tones.splice(i, 1);
          gain.disconnect();
        };
        page.tones.push(oscillator);
      }
      page.toneEnds = at + seconds;
      if (audio.state !== 'running') audio.resume();
      if (page.quietTimer) clearTimeout(page.quietTimer);
      page.quietTimer = setTimeout(page.quiet, Math.max(0, page.toneEnds - audio.currentTime) * 1000 + 100);
    },
  },

  wavesynthPageStart__deps: ['$WavesynthPage', 'malloc', 'free'],
  wavesynthPageStart: function(paletteRgb) {
    var page = WavesynthPage;
    page.canvas = document.getElementById('screen');
    page.context = page.canvas.getContext('2d', {alpha: false});
    page.rows = Number(page.canvas.dataset.rows);
    for (var i = 0; i < 16; ++i) {
      var r = HEAPU8[paletteRgb + 3 * i], g = HEAPU8[paletteRgb + 3 * i + 1],
          b = HEAPU8[paletteRgb + 3 * i + 2];
      page.colours.push('rgb(' + r + ',' + g + ',' + b + ')');
    }

    var modifiers = function(e) {
      return (e.shiftKey ? 8 : 0) | (e.ctrlKey ? 16 : 0) | (e.altKey ? 32 : 0) |
             (e.getModifierState && e.getModifierState('AltGraph') ? 64 : 0) |
             (e.repeat ? 128 : 0);
    };
    var canvas = page.canvas, field = page.element('typing');
    page.field = field;
    // Every key is the program's while the screen (or the field a tap gave
    // the focus) has the focus, but Ctrl+Shift+L, which a PC keyboard gives
    // as Ctrl+L: it leaves the screen for the buttons (there is no keyboard
    // trap).
    var keyDown = function(e) {
      if (page.ended) return;
      if (e.ctrlKey && e.shiftKey && !e.altKey && !e.metaKey && e.code === 'KeyL') {
        e.preventDefault();
        var first = document.querySelector('#side button:not([hidden])');
        if (first) first.focus();
        return;
      }
      // The system's own shortcuts; Ctrl+Shift+V pastes.
      if (e.metaKey || (e.ctrlKey && e.shiftKey && e.code === 'KeyV')) return;
      // An input method's key (Android's keyboards give most of theirs so,
      // a composition's keys too): what it types comes as input, below.
      if (e.target === field &&
          (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified' || e.key === 'Process'))
        return;
      e.preventDefault();
      page.typeKey(1 | modifiers(e), e.code || '', e.key || '');
    };
    var keyUp = function(e) {
      if (page.ended || e.metaKey) return;
      if (e.target === field && (e.isComposing || e.keyCode === 229)) return;
      e.preventDefault();
      page.queue({kind: 2 | modifiers(e), code: e.code || '', key: e.key || ''});
    };
    var focusLost = function() { page.queue({kind: 4, code: '', key: ''}); };
    [canvas, field].forEach(function(element) {
      element.addEventListener('keydown', keyDown);
      element.addEventListener('keyup', keyUp);
      element.addEventListener('blur', focusLost);
    });
    document.addEventListener('paste', function(e) {
      if (page.ended || (document.activeElement !== canvas && document.activeElement !== field))
        return;
      e.preventDefault();
      page.typeText((e.clipboardData || window.clipboardData).getData('text') || '');
    });

    // The field's text, from a touch keyboard or an input method: typed as
    // it arrives, each character once, and the field emptied, so that it
    // never holds anything between keys. A composition is typed when it
    // ends (what it holds until then is the input method's to change).
    var composing = false;
    var typeField = function() {
      if (composing || !field.value) return;
      var text = field.value;
      field.value = '';
      if (!page.ended) page.typeText(text);
    };
    field.addEventListener('compositionstart', function() { composing = true; });
    field.addEventListener('compositionend', function() {
      composing = false;
      typeField();
    });
    // What the browser lets the page take before it reaches the field.
    field.addEventListener('beforeinput', function(e) {
      if (composing || e.isComposing) return;
      var type = e.inputType;
      if (type === 'deleteContentBackward' || type === 'deleteContentForward') {
        // The empty field loses nothing if the browser deletes anyway.
        e.preventDefault();
        if (!page.ended) page.typeKey(1, '', type === 'deleteContentBackward' ? 'Backspace' : 'Delete');
      } else if (e.cancelable && (type === 'insertText' || type === 'insertLineBreak' ||
                                  type === 'insertParagraph')) {
        e.preventDefault();
        typeField();
        if (!page.ended) page.typeText(type === 'insertText' ? e.data || '' : '\n');
      }
    });
    field.addEventListener('input', function(e) {
      if (!e.isComposing) typeField();
    });

    // A tap on the screen, or about it, gives the field the focus and so
    // brings up the device's keyboard; a mouse's click gives the screen the
    // keyboard, as before.
    var pointer = 'mouse';
    var stage = page.element('stage'), touchKeys = page.element('touch-keys');
    stage.addEventListener('pointerdown', function(e) { pointer = e.pointerType; });
    stage.addEventListener('mousedown', function(e) {
      if (page.ended || touchKeys.contains(e.target)) return;
      var touch = pointer === 'touch' || pointer === 'pen';
      page.touchTyping = touch;
      if (touch || e.target !== canvas) {
        e.preventDefault();
        // A keyboard put away (Android's Back) leaves the field the focus:
        // only the focus given again brings the keyboard back.
        if (touch && document.activeElement === field) field.blur();
        page.typingElement().focus();
      }
    });
    stage.addEventListener('click', function(e) {
      if (page.ended || touchKeys.contains(e.target)) return;
      if (page.touchTyping && document.activeElement !== field) field.focus();
    });

    // The keys a touch keyboard lacks. A press leaves the focus where it
    // is, so that the device's keyboard stays up; the key goes to the
    // program as its PC key. Ctrl holds Ctrl down for the next key.
    var shown = page.element('keys-shown');
    var showKeys = function(show) {
      touchKeys.hidden = !show;
      shown.setAttribute('aria-expanded', String(show));
      page.fit();
    };
    shown.addEventListener('click', function() { showKeys(touchKeys.hidden); });
    var coarse = window.matchMedia('(pointer: coarse)');
    showKeys(coarse.matches);
    if (coarse.addEventListener) coarse.addEventListener('change', function() { showKeys(coarse.matches); });
    var keptFocus = null;
    var keep = function(e) {
      var at = document.activeElement;
      keptFocus = at === canvas || at === field ? at : null;
      e.preventDefault();
    };
    touchKeys.addEventListener('pointerdown', keep);
    touchKeys.addEventListener('mousedown', keep);
    touchKeys.addEventListener('click', function(e) {
      var button = e.target.closest('button');
      if (!button) return;
      if (keptFocus && document.activeElement !== keptFocus) keptFocus.focus();
      keptFocus = null;
      if (page.ended) return;
      if (button.id === 'key-ctrl') return page.holdCtrl(!page.ctrlHeld);
      page.typeKey(1 | ('ctrl' in button.dataset ? 16 : 0), button.dataset.key, button.dataset.key);
    });
    window.addEventListener('resize', page.fit);

    // The address's session again, unless it ended the program by itself
    // before the person typed a key: then a run of its own.
    page.element('again').addEventListener('click', function() {
      if (page.personTyped) page.prepareAddress();
      else page.prepare('', '#keys');
      page.startAgain();
    });
    page.element('save-picture').addEventListener('click', page.savePicture);
    page.element('picture-scale').addEventListener('change', function() { page.scaleChosen = true; });
    page.element('save-session').addEventListener('click', page.saveSession);
    var chooser = page.element('session-file');
    page.element('open-session').addEventListener('click', function() { chooser.click(); });
    chooser.addEventListener('change', function() {
      page.openFile(chooser.files[0]);
      chooser.value = '';
    });
    page.element('copy-link').addEventListener('click', page.copyLink);
    // The browser's audio starts from the person's click, as browsers
    // require.
    page.element('hear').addEventListener('click', function() {
      page.openAudio();
      page.hearWave(0);
    });
    page.element('hear-each').addEventListener('change', function() { page.openAudio(); });
    page.element('save-sound').addEventListener('click', function() {
      page.saveOutput(_wavesynthSoundWav(), 'audio/wav', '.wav');
    });
    page.element('save-data').addEventListener('click', function() {
      page.saveOutput(_wavesynthGraphCsv(), 'text/csv', '.csv');
    });
    // A file dropped anywhere on the page is a session to open.
    var carriesFiles = function(e) {
      return e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0;
    };
    document.addEventListener('dragover', function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', function(e) {
      if (!e.relatedTarget) document.body.classList.remove('dropping');
    });
    document.addEventListener('drop', function(e) {
      document.body.classList.remove('dropping');
      if (!carriesFiles(e)) return;
      e.preventDefault();
      page.openFile(e.dataTransfer.files[0]);
    });
    // Another session in the address (a link followed in the same tab).
    window.addEventListener('hashchange', function() {
      page.prepareAddress();
      page.startAgain();
    });

    var rows = page.element('rows');
    for (var row = 0; row < 30; ++row) rows.appendChild(document.createElement('div'));
    page.prepareAddress();
    page.fit();
    canvas.focus();
  },

  wavesynthShowRows__deps: ['$WavesynthPage'],
  wavesynthShowRows: function(utf8) {
    var lines = UTF8ToString(utf8).split('\n');
    var rows = WavesynthPage.element('rows').children;
    for (var i = 0; i < rows.length; ++i) {
      var shown = i < lines.length - 1;
      var text = shown ? lines[i].replace(/ +$/, '') : '';
      if (rows[i].textContent !== text) rows[i].textContent = text;
      rows[i].hidden = !shown;
    }
  },

  wavesynthAnnounce__deps: ['$WavesynthPage'],
  wavesynthAnnounce: function(utf8) { WavesynthPage.announce(UTF8ToString(utf8)); },

  wavesynthShowPicture__deps: ['$WavesynthPage'],
  wavesynthShowPicture: function(pixels, width, height, firstRow, rowCount) {
    var page = WavesynthPage;
    page.stopCursor();
    // The canvas holds as many rows as the tallest screen, and shows the
    // screen's own from the top (object-fit): a screen of another height
    // needs no new canvas, which would take a new backing store. Each size
    // set clears and makes the canvas anew, even to its own value.
    var resized = !page.picture || page.rows !== height;
    if (resized) {
      if (page.canvas.width !== width) page.canvas.width = width;
      if (page.canvas.height < height) page.canvas.height = height;
      firstRow = 0;
      rowCount = height;
    }
    page.picture = {pixels: pixels, width: width, height: height};
    page.imageView = null;
    // Only the band that changed is painted.
    if (rowCount > 0) page.context.putImageData(page.image(), 0, 0, 0, firstRow, width, rowCount);
    // The new size's scale is laid out after the pixels are on the canvas,
    // for the same frame.
    if (resized) {
      page.rows = height;
      page.canvas.dataset.rows = String(height);
      page.fit();
    }
  },

  wavesynthShowCursor__deps: ['$WavesynthPage'],
  wavesynthShowCursor: function(x, y, width, height, colourIndex, blinkMs) {
    var page = WavesynthPage;
    page.stopCursor();
    if (width <= 0 || !page.picture) return;
    page.cursor = {x: x, y: y, width: width, height: height, colour: colourIndex & 15};
    page.placeField(x, y, width, height);
    page.drawCursor(true);
    page.blinkTimer = setInterval(function() { page.drawCursor(!page.cursorShown); }, blinkMs);
  },

  wavesynthTakeEvent__deps: ['$WavesynthPage'],
  wavesynthTakeEvent: function(code, codeSize, key, keySize) {
    var page = WavesynthPage;
    var event = page.events.shift();
    if (!event) return 0;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    return event.kind;
  },

  wavesynthWaitForEvent__deps: ['$WavesynthPage'],
  wavesynthWaitForEvent: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = WavesynthPage;
      if (page.events.length) return wakeUp();
      // The canvas tells whether the program waits for a key.
      page.canvas.dataset.state = 'waiting';
      page.wake = function() {
        page.canvas.dataset.state = 'running';
        wakeUp();
      };
    });
  },

  wavesynthStartTone__deps: ['$WavesynthPage'],
  wavesynthStartTone: function(frequencyHz, seconds, loudness) {
    var page = WavesynthPage;
    if (!page.audio) return;
    page.tones.forEach(function(oscillator) { oscillator.stop(); });
    page.tones = [];
    page.tone(frequencyHz, page.audio.currentTime, seconds, loudness);
  },

  wavesynthRingBell__deps: ['$WavesynthPage'],
  wavesynthRingBell: function(frequencyHz, seconds, loudness) {
    var page = WavesynthPage;
    if (!page.audio) return;
    page.tone(frequencyHz, Math.max(page.audio.currentTime, page.toneEnds), seconds, loudness);
  },

  wavesynthGraphDrawn__deps: ['$WavesynthPage'],
  wavesynthGraphDrawn: function(drawn) {
    var page = WavesynthPage;
    ['hear', 'save-sound', 'save-data'].forEach(function(id) { page.element(id).disabled = !drawn; });
    if (!drawn) {
      page.element('sound-status').textContent = '';
      return;
    }
    if (page.element('hear-each').checked) page.hearWave(page.toneEnds);
  },

  wavesynthProgramEnded__deps: ['$WavesynthPage'],
  wavesynthProgramEnded: function(exitStatus) {
    var page = WavesynthPage;
    page.stopCursor();
    page.ended = true;
    page.canvas.dataset.state = 'ended';
    page.events = [];
    var button = page.element('again');
    button.title = 'The program ended with exit status ' + exitStatus;
    button.hidden = false;
    page.announce('The program has ended.');
    button.focus();
  },

  wavesynthWaitForRestart__deps: ['$WavesynthPage'],
  wavesynthWaitForRestart: function() {
    return Asyncify.handleSleep(function(wakeUp) { WavesynthPage.restart = wakeUp; });
  },
});
