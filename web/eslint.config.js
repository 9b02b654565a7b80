// ESLint for the pages' scripts, their workers and the browser tests (npm run lint).
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['node_modules/']},
  js.configs.recommended,
  {
    languageOptions: {ecmaVersion: 2024, sourceType: 'module', globals: globals.browser},
    rules: {
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
      eqeqeq: 'error',
      'prefer-const': 'error',
      'no-var': 'error',
    },
  },
  {
    files: ['engine.js', 'engine_worker.js', 'video/worker.js'],
    languageOptions: {globals: globals.worker},
  },
  {
    files: ['sound.js'],
    languageOptions: {
      globals: {
        AudioWorkletProcessor: 'readonly',
        registerProcessor: 'readonly',
        currentFrame: 'readonly',
        sampleRate: 'readonly',
      },
    },
  },
  {files: ['test/**', 'serve.mjs', 'eslint.config.js'], languageOptions: {globals: globals.node}},
];
